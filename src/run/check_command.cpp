// Reading the files to check and telling what the check found.
#include "run/check_command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "edi/edi_check.h"
#include "textfiles/channels.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {

int checkFiles(std::span<const std::string> files, std::FILE* out, std::FILE* err) {
    int status = 0;
    for (const std::string& name : files) {
        std::string bytes;
        try {
            bytes = readWholeFile(name);
        } catch (const RuntimeError& error) {
            std::fflush(out);  // the lines of the files before come first
            std::fprintf(err, "vhfedi: cannot read %s\n", error.description().c_str());
            status = kCheckUnreadableStatus;
            continue;
        }
        const EdiCheck check = checkEdiFile(name, bytes);
        const std::string text = checkReport(name, check);
        std::fwrite(text.data(), 1, text.size(), out);
        if (check.errors > 0) status = std::max(status, kCheckErrorStatus);
    }
    errno = 0;
    if (std::fflush(out) != 0 || std::ferror(out)) {
        const int error = errno != 0 ? errno : EIO;
        std::fprintf(err, "vhfedi: writing standard output failed: %s\n", std::strerror(error));
        status = std::max(status, kCheckErrorStatus);
    }
    return status;
}

}  // namespace vhfedi
