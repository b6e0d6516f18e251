// The system's files through POSIX calls.
#include "textfiles/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vhfedi {
namespace {

// The errno of a call that gave -1, after making it again while it was interrupted.
template <typename Call>
int retried(Call call) {
    for (;;) {
        if (call() >= 0) return 0;
        if (errno != EINTR) return errno;
    }
}

class SystemDisk final : public Disk {
public:
    int openForReading(const std::string& name, int& fd) override {
        return retried([&] { return fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC); });
    }
    int create(const std::string& name, int& fd) override {
        return retried([&] {
            return fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        });
    }
    int kindOf(int fd, Kind& kind) override {
        struct stat info {};
        if (::fstat(fd, &info) != 0) return errno;
        kind = S_ISREG(info.st_mode)   ? Kind::Plain
               : S_ISDIR(info.st_mode) ? Kind::Folder
                                       : Kind::Other;
        return 0;
    }
    int read(int fd, char* into, std::size_t size, std::size_t& count) override {
        ssize_t got = 0;
        const int error = retried([&] { return got = ::read(fd, into, size); });
        count = error == 0 ? static_cast<std::size_t>(got) : 0;
        return error;
    }
    int write(int fd, const char* bytes, std::size_t size, std::size_t& count) override {
        ssize_t put = 0;
        const int error = retried([&] { return put = ::write(fd, bytes, size); });
        count = error == 0 ? static_cast<std::size_t>(put) : 0;
        return error;
    }
    int sync(int fd) override {
        return retried([&] { return ::fsync(fd); });
    }
    int close(int fd) override {
        // The descriptor is gone even when close is interrupted: it is never closed twice.
        if (::close(fd) == 0 || errno == EINTR) return 0;
        return errno;
    }
    int rename(const std::string& from, const std::string& to) override {
        return retried([&] { return ::rename(from.c_str(), to.c_str()); });
    }
    int unlink(const std::string& name) override {
        return retried([&] { return ::unlink(name.c_str()); });
    }
    int sizeOf(int fd, std::uint64_t& size) override {
        struct stat info {};
        if (::fstat(fd, &info) != 0) return errno;
        size = static_cast<std::uint64_t>(info.st_size);
        return 0;
    }
};

}  // namespace

Disk& systemDisk() {
    // It holds nothing: one for the whole process.
    static SystemDisk disk;
    return disk;
}

}  // namespace vhfedi
