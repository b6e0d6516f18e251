// The system calls under the file layer, behind a few virtual functions: the channels and the
// whole-file reads and replacements make every call through a Disk, so that a test can give
// them one that fails any call or reads in pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vhfedi {

// Each call gives 0 or the errno of its failure, as the system reported it; an interrupted call
// is made again before it returns. A file descriptor is released by close, whatever it gives.
class Disk {
public:
    enum class Kind { Plain, Folder, Other };

    virtual ~Disk() = default;

    virtual int openForReading(const std::string& name, int& fd) = 0;
    // Creates the file, or empties the one of that name, for writing.
    virtual int create(const std::string& name, int& fd) = 0;
    virtual int kindOf(int fd, Kind& kind) = 0;
    // Up to `size` bytes; a count of 0 at the end of the file.
    virtual int read(int fd, char* into, std::size_t size, std::size_t& count) = 0;
    // Some of the bytes, maybe not all; `count` says how many.
    virtual int write(int fd, const char* bytes, std::size_t size, std::size_t& count) = 0;
    // The file's bytes on the disk itself, not only in the system's cache.
    virtual int sync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const std::string& from, const std::string& to) = 0;
    virtual int unlink(const std::string& name) = 0;
    // The size of the open file in bytes, as the system keeps it.
    virtual int sizeOf(int fd, std::uint64_t& size) = 0;
};

// The files of the system, in the folder the run works in.
Disk& systemDisk();

}  // namespace vhfedi
