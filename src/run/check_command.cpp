// Reading the files to check and telling what the check found.
#include "run/check_command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "edi/edi_check.h"
#include "textfiles/channels.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {
namespace {

// A file too large is not read: the check holds the whole file.
EdiCheck checkFile(const std::string& name) {
    WholeFile file(name);
    if (file.size() > kLargestCheckedFile) return tooLargeToCheck(file.size());
    return checkEdiFile(name, file.read());
}

}  // namespace

int checkFiles(std::span<const std::string> files, std::FILE* out, std::FILE* err) {
    int status = 0;
    for (const std::string& name : files) {
        try {
            const EdiCheck check = checkFile(name);
            reportLines(name, check, [out](const std::string& line) {
                std::fwrite(line.data(), 1, line.size(), out);
            });
            if (check.errors > 0) status = std::max(status, kCheckErrorStatus);
        } catch (const RuntimeError& error) {
            std::fflush(out);  // the lines of the files before come first
            std::fprintf(err, "vhfedi: cannot read %s\n", error.description().c_str());
            status = kCheckUnreadableStatus;
        } catch (const std::bad_alloc&) {
            // What the file took is given back as the check unwinds: the next file has it.
            std::fflush(out);
            std::fprintf(err, "vhfedi: cannot check %s: out of memory\n",
                         shownOnStderr(name).c_str());
            status = kCheckUnreadableStatus;
        }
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
