// A file in memory for a fuzz target's keys or transcript, rewound for every input.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace vhfedi::fuzzing {

// Owns one anonymous in-memory descriptor, whose bytes and file offset the const methods still
// change.
class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("vhfedi-fuzz", MFD_CLOEXEC)) {
        if (fd_ < 0) std::abort();
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    int fd() const { return fd_; }
    void reset(std::string_view content) const {
        // Without emptying first, 4 new bytes over 10 old ones would leave 6 stale bytes behind
        // them. pwrite leaves the offset alone, hence the separate rewind.
        if (::ftruncate(fd_, 0) != 0) std::abort();
        if (::pwrite(fd_, content.data(), content.size(), 0) !=
            static_cast<ssize_t>(content.size())) {
            std::abort();
        }
        ::lseek(fd_, 0, SEEK_SET);
    }
    std::string content() const {
        // Seeking to the end yields the size but leaves the offset there; pread takes its own
        // position, so it still reads from byte 0.
        std::string text(static_cast<std::size_t>(::lseek(fd_, 0, SEEK_END)), '\0');
        if (::pread(fd_, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
            std::abort();
        }
        return text;
    }

private:
    int fd_;
};

}  // namespace vhfedi::fuzzing
