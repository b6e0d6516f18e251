// Reading the files to check and telling what the check found.
#include "run/check_command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "edi/edi_check.h"

namespace vhfedi {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole file, or nothing with errno telling why.
std::optional<std::string> readWhole(const std::string& name) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "rb"));
    if (!file) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes.append(buffer, count);
    }
    if (std::ferror(file.get())) return std::nullopt;
    return bytes;
}

}  // namespace

int checkFiles(std::span<const std::string> files, std::FILE* out, std::FILE* err) {
    int status = 0;
    for (const std::string& name : files) {
        errno = 0;
        const std::optional<std::string> bytes = readWhole(name);
        if (!bytes) {
            const int error = errno != 0 ? errno : EIO;
            std::fflush(out);  // the lines of the files before come first
            std::fprintf(err, "vhfedi: cannot read %s: %s\n", name.c_str(), std::strerror(error));
            status = kCheckUnreadableStatus;
            continue;
        }
        const EdiCheck check = checkEdiFile(name, *bytes);
        std::string text;
        for (const EdiFinding& finding : check.findings) text += findingLine(name, finding) + "\n";
        text += checkSummary(name, check) + "\n";
        std::fwrite(text.data(), 1, text.size(), out);
        if (check.errors() > 0) status = std::max(status, kCheckErrorStatus);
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
