// Reading the files to check and telling what the check found.
#include "run/check_command.h"

#include <algorithm>
#include <new>

#include "edi/edi_check.h"
#include "run/standard_output.h"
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
    StandardOutput output(out);
    int status = 0;
    for (const std::string& name : files) {
        try {
            const EdiCheck check = checkFile(name);
            reportLines(name, check, [&output](const std::string& line) { output.write(line); });
            if (check.errors > 0) status = std::max(status, kCheckErrorStatus);
        } catch (const RuntimeError& error) {
            output.flush();  // the lines of the files before come first
            // An empty name would leave the line naming nothing: the error names no file then.
            const std::string told =
                name.empty() ? "'': " + error.description() : error.description();
            std::fprintf(err, "vhfedi: cannot read %s\n", told.c_str());
            status = kCheckUnreadableStatus;
        } catch (const std::bad_alloc&) {
            // What the file took is given back as the check unwinds: the next file has it.
            output.flush();
            std::fprintf(err, "vhfedi: cannot check %s: out of memory\n",
                         shownOnStderr(name).c_str());
            status = kCheckUnreadableStatus;
        }
    }
    output.flush();
    if (output.toldFailure(err)) status = std::max(status, kCheckErrorStatus);
    return status;
}

}  // namespace vhfedi
