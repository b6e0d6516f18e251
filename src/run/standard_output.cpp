// Writes to standard output and the reason of the first that failed.
#include "run/standard_output.h"

#include <cerrno>
#include <cstring>

namespace vhfedi {

void StandardOutput::write(std::string_view text) {
    errno = 0;
    look(std::fwrite(text.data(), 1, text.size(), stream_) != text.size());
}

void StandardOutput::flush() {
    errno = 0;
    look(std::fflush(stream_) != 0);
}

void StandardOutput::look(bool failed) {
    if (failed && error_ == 0) error_ = errno != 0 ? errno : EIO;
}

bool StandardOutput::toldFailure(std::FILE* err) const {
    if (error_ == 0) return false;
    std::fprintf(err, "vhfedi: standard output: %s\n", std::strerror(error_));
    std::fflush(err);
    return true;
}

}  // namespace vhfedi
