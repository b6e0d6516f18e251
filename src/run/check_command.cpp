// Reading the files to check and telling what the check found.
#include "run/check_command.h"

#include <algorithm>

#include "edi/edi_check.h"
#include "run/standard_output.h"
#include "textfiles/channels.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {

int checkFiles(std::span<const std::string> files, std::FILE* out, std::FILE* err) {
    StandardOutput output(out);
    int status = 0;
    for (const std::string& name : files) {
        std::string bytes;
        try {
            bytes = readWholeFile(name);
        } catch (const RuntimeError& error) {
            output.flush();  // the lines of the files before come first
            // An empty name would leave the line naming nothing: the error names no file then.
            const std::string told =
                name.empty() ? "'': " + error.description() : error.description();
            std::fprintf(err, "vhfedi: cannot read %s\n", told.c_str());
            status = kCheckUnreadableStatus;
            continue;
        }
        const EdiCheck check = checkEdiFile(name, bytes);
        output.write(checkReport(name, check));
        if (check.errors() > 0) status = std::max(status, kCheckErrorStatus);
    }
    output.flush();
    if (output.toldFailure(err)) status = std::max(status, kCheckErrorStatus);
    return status;
}

}  // namespace vhfedi
