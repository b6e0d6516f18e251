// The system calls under the file layer, behind a few virtual functions: the channels and the
// whole-file reads and replacements make every call through a Disk, so that a test can give
// them one that fails any call or reads in pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vhfedi {

// Where the file layer learns, when a system call was interrupted, whether a signal arrived that
// ends the run: the run's signal watch.
class SignalSource {
public:
    // The signal that arrived, 0 when none.
    virtual int pendingSignal() const = 0;

protected:
    ~SignalSource() = default;
};

// Each call gives 0 or the errno of its failure, as the system reported it, EINTR included: the
// file layer decides whether an interrupted call is made again. A file descriptor is released
// by close, whatever it gives, and close never gives EINTR.
class Disk {
public:
    enum class Kind { Plain, Folder, Other };

    virtual ~Disk() = default;

    // Both opens never wait, for a FIFO, a device or a socket no more than for a plain file, and
    // tell what they opened; only a plain file's descriptor blocks afterwards, as usual.
    virtual int openForReading(const std::string& name, int& fd, Kind& kind) = 0;
    // Creates the file, or empties the one of that name, for writing.
    virtual int create(const std::string& name, int& fd, Kind& kind) = 0;
    // Up to `size` bytes; a count of 0 at the end of the file.
    virtual int read(int fd, char* into, std::size_t size, std::size_t& count) = 0;
    // Some of the bytes, maybe not all; `count` says how many.
    virtual int write(int fd, const char* bytes, std::size_t size, std::size_t& count) = 0;
    // The file's bytes on the disk itself, not only in the system's cache.
    virtual int sync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const std::string& from, const std::string& to) = 0;
    virtual int unlink(const std::string& name) = 0;
    // Whether a file of that name is there, without opening it: 0 when it is, ENOENT when not.
    virtual int status(const std::string& name) = 0;
    // The signal that arrived to end the run, 0 when none.
    virtual int pendingSignal() const = 0;
    // The size of the open file in bytes, as the system keeps it.
    virtual int sizeOf(int fd, std::uint64_t& size) = 0;
};

// The files of the system, in the folder the run works in.
class SystemDisk final : public Disk {
public:
    // Without a source no signal ends the run here: an interrupted call is made again.
    explicit SystemDisk(const SignalSource* signals = nullptr) : signals_(signals) {}

    int openForReading(const std::string& name, int& fd, Kind& kind) override;
    int create(const std::string& name, int& fd, Kind& kind) override;
    int read(int fd, char* into, std::size_t size, std::size_t& count) override;
    int write(int fd, const char* bytes, std::size_t size, std::size_t& count) override;
    int sync(int fd) override;
    int close(int fd) override;
    int rename(const std::string& from, const std::string& to) override;
    int unlink(const std::string& name) override;
    int status(const std::string& name) override;
    int sizeOf(int fd, std::uint64_t& size) override;
    int pendingSignal() const override {
        return signals_ != nullptr ? signals_->pendingSignal() : 0;
    }

private:
    const SignalSource* signals_;
};

// The system's files with no signal watched, for what runs without the signal watch.
Disk& systemDisk();

}  // namespace vhfedi
