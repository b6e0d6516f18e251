// A disk in memory for the file layer's tests: its files are strings by name, any call can be
// made to fail with any errno (EINTR too, with or without a signal pending), and reads can give
// fewer bytes than asked.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "textfiles/disk.h"

namespace vhfedi::testing {

class FakeDisk : public Disk {
public:
    enum class Call {
        OpenForReading,
        Create,
        Read,
        Write,
        Sync,
        Close,
        Rename,
        Unlink,
        Status,
        SizeOf
    };

    std::map<std::string, std::string> files;
    std::set<std::string> folders;  // names that open as folders, not as files
    std::set<std::string> full;     // files on a full disk: each write of them fails with ENOSPC
    // What pendingSignal gives: the signal that arrived, as the run's signal watch tells it.
    int signal = 0;
    // Runs before every call with the call and its file, as something that happens meanwhile.
    std::function<void(Call, const std::string&)> beforeCall;
    // Each read gives at most this many bytes.
    std::size_t mostPerRead = std::numeric_limits<std::size_t>::max();

    // The `nth` call of `call` on the file `name` fails with `error`, that call alone; for a
    // rename the file is the one renamed.
    void fail(Call call, const std::string& name, int error, int nth = 1) {
        failures_.push_back({call, name, error, nth});
    }
    // The files open now.
    std::size_t openCount() const { return open_.size(); }

    int openForReading(const std::string& name, int& fd, Kind& kind) override {
        if (const int error = failure(Call::OpenForReading, name)) return error;
        if (!files.contains(name) && !folders.contains(name)) return ENOENT;
        kind = folders.contains(name) ? Kind::Folder : Kind::Plain;
        return opened(name, false, fd);
    }
    int create(const std::string& name, int& fd, Kind& kind) override {
        if (const int error = failure(Call::Create, name)) return error;
        if (folders.contains(name)) return EISDIR;
        files[name].clear();
        kind = Kind::Plain;
        return opened(name, true, fd);
    }
    int read(int fd, char* into, std::size_t size, std::size_t& count) override {
        count = 0;
        OpenFile* file = find(fd);
        if (file == nullptr || file->writing) return EBADF;
        if (const int error = failure(Call::Read, file->name)) return error;
        if (folders.contains(file->name)) return EISDIR;
        const std::string& bytes = files[file->name];
        if (file->position < bytes.size()) {
            count = std::min({size, mostPerRead, bytes.size() - file->position});
            bytes.copy(into, count, file->position);
            file->position += count;
        }
        return 0;
    }
    int write(int fd, const char* bytes, std::size_t size, std::size_t& count) override {
        count = 0;
        const OpenFile* file = find(fd);
        if (file == nullptr || !file->writing) return EBADF;
        if (const int error = failure(Call::Write, file->name)) return error;
        if (full.contains(file->name)) return ENOSPC;
        files[file->name].append(bytes, size);
        count = size;
        return 0;
    }
    int sync(int fd) override {
        const OpenFile* file = find(fd);
        if (file == nullptr) return EBADF;
        return failure(Call::Sync, file->name);
    }
    int close(int fd) override {
        const auto at = open_.find(fd);
        if (at == open_.end()) return EBADF;
        const std::string name = at->second.name;
        // Gone whatever the close gives, as a descriptor of the system is.
        open_.erase(at);
        return failure(Call::Close, name);
    }
    int rename(const std::string& from, const std::string& to) override {
        if (const int error = failure(Call::Rename, from)) return error;
        const auto at = files.find(from);
        if (at == files.end()) return ENOENT;
        files[to] = std::move(at->second);
        files.erase(from);
        return 0;
    }
    int unlink(const std::string& name) override {
        if (const int error = failure(Call::Unlink, name)) return error;
        return files.erase(name) == 1 ? 0 : ENOENT;
    }
    int status(const std::string& name) override {
        if (const int error = failure(Call::Status, name)) return error;
        return files.contains(name) || folders.contains(name) ? 0 : ENOENT;
    }
    int pendingSignal() const override { return signal; }
    int sizeOf(int fd, std::uint64_t& size) override {
        const OpenFile* file = find(fd);
        if (file == nullptr) return EBADF;
        if (const int error = failure(Call::SizeOf, file->name)) return error;
        size = files[file->name].size();
        return 0;
    }

private:
    struct OpenFile {
        std::string name;
        bool writing;
        std::size_t position = 0;
    };
    struct Failure {
        Call call;
        std::string name;
        int error;
        int callsLeft;  // before the one that fails
    };

    int opened(const std::string& name, bool writing, int& fd) {
        fd = nextFd_++;
        open_[fd] = {name, writing};
        return 0;
    }
    OpenFile* find(int fd) {
        const auto at = open_.find(fd);
        return at == open_.end() ? nullptr : &at->second;
    }
    int failure(Call call, const std::string& name) {
        if (beforeCall) beforeCall(call, name);
        for (Failure& failure : failures_) {
            if (failure.call == call && failure.name == name && --failure.callsLeft == 0) {
                return failure.error;
            }
        }
        return 0;
    }

    std::map<int, OpenFile> open_;
    int nextFd_ = 3;
    std::vector<Failure> failures_;
};

}  // namespace vhfedi::testing
