// The system's files through POSIX calls.
#include "textfiles/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vhfedi {
namespace {

// The errno of a call that gave -1, 0 when it succeeded.
int errnoOf(long result) {
    return result < 0 ? errno : 0;
}

// Opened with O_NONBLOCK, so that a FIFO without a writer or a device does not hold the open;
// what was opened is told by the open descriptor itself, and a plain file's descriptor is made
// blocking again. A FIFO without a reader, opened for writing, fails with ENXIO.
int openWithoutWaiting(const std::string& name, int flags, int& fd, Disk::Kind& kind) {
    fd = ::open(name.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    struct stat info {};
    int error = errnoOf(::fstat(fd, &info));
    if (error == 0) {
        kind = S_ISREG(info.st_mode)   ? Disk::Kind::Plain
               : S_ISDIR(info.st_mode) ? Disk::Kind::Folder
                                       : Disk::Kind::Other;
        if (kind == Disk::Kind::Plain) {
            const int status = ::fcntl(fd, F_GETFL);
            error = errnoOf(status < 0 ? status : ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK));
        }
    }
    if (error != 0) {
        ::close(fd);
        fd = -1;
    }
    return error;
}

}  // namespace

int SystemDisk::openForReading(const std::string& name, int& fd, Kind& kind) {
    return openWithoutWaiting(name, O_RDONLY, fd, kind);
}

int SystemDisk::create(const std::string& name, int& fd, Kind& kind) {
    return openWithoutWaiting(name, O_WRONLY | O_CREAT | O_TRUNC, fd, kind);
}

int SystemDisk::read(int fd, char* into, std::size_t size, std::size_t& count) {
    const ssize_t got = ::read(fd, into, size);
    count = got > 0 ? static_cast<std::size_t>(got) : 0;
    return errnoOf(got);
}

int SystemDisk::write(int fd, const char* bytes, std::size_t size, std::size_t& count) {
    const ssize_t put = ::write(fd, bytes, size);
    count = put > 0 ? static_cast<std::size_t>(put) : 0;
    return errnoOf(put);
}

int SystemDisk::sync(int fd) {
    return errnoOf(::fsync(fd));
}

int SystemDisk::close(int fd) {
    // The descriptor is gone even when close is interrupted: it is never closed twice.
    if (::close(fd) == 0 || errno == EINTR) return 0;
    return errno;
}

int SystemDisk::rename(const std::string& from, const std::string& to) {
    return errnoOf(::rename(from.c_str(), to.c_str()));
}

int SystemDisk::unlink(const std::string& name) {
    return errnoOf(::unlink(name.c_str()));
}

int SystemDisk::status(const std::string& name) {
    struct stat info {};
    return errnoOf(::stat(name.c_str(), &info));
}

int SystemDisk::sizeOf(int fd, std::uint64_t& size) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return errno;
    size = static_cast<std::uint64_t>(info.st_size);
    return 0;
}

Disk& systemDisk() {
    // It holds nothing that changes: one for the whole process.
    static SystemDisk disk;
    return disk;
}

}  // namespace vhfedi
