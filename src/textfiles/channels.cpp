// Channels, buffered file reading and writing.
#include "textfiles/channels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>

#include "textfiles/runtime_error.h"

namespace vhfedi {
namespace {

int errorForErrno(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return kDiskFull;
        case ENOENT:
            return kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return kPermissionDenied;
        case ENAMETOOLONG:
        case EINVAL:
            return kBadFileName;
        case EISDIR:
            return kPathFileAccessError;
        default:
            return kDeviceIoError;
    }
}

// The error of a failed call on the named file, with the OS's reason for the line on stderr.
RuntimeError fileError(const std::string& name, int error) {
    return RuntimeError(errorForErrno(error), name, std::strerror(error));
}

// A call of the disk, made again while it is interrupted by a signal that does not end the run;
// one that does ends it here, as it ends the run at a key wait.
template <typename Call>
int uninterrupted(const Disk& disk, Call call) {
    for (;;) {
        const int error = call();
        if (error != EINTR) return error;
        if (const int signal = disk.pendingSignal()) throw Interrupted(signal);
    }
}

// Room past an input buffer's block for the stop scan, which reads sixteen bytes at a step.
constexpr std::size_t kScanSlack = 16;

// A typed name holding a NUL byte would name another file for the system: error 64.
void checkName(const std::string& name) {
    if (name.find('\0') != std::string::npos) throw RuntimeError(kBadFileName, name);
}

// Every byte, in as many writes as the disk takes; a write that takes none is an I/O error.
void writeAll(const FileDescriptor& fd, std::string_view bytes, const std::string& name) {
    while (!bytes.empty()) {
        std::size_t count = 0;
        const int error = fd.write(bytes.data(), bytes.size(), count);
        if (error != 0 || count == 0) throw fileError(name, error != 0 ? error : EIO);
        bytes.remove_prefix(count);
    }
}

}  // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        close();
        disk_ = other.disk_;
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    close();
}

int FileDescriptor::read(char* into, std::size_t size, std::size_t& count) const {
    return uninterrupted(*disk_, [&] { return disk_->read(fd_, into, size, count); });
}

int FileDescriptor::write(const char* bytes, std::size_t size, std::size_t& count) const {
    return uninterrupted(*disk_, [&] { return disk_->write(fd_, bytes, size, count); });
}

int FileDescriptor::sync() const {
    return uninterrupted(*disk_, [&] { return disk_->sync(fd_); });
}

int FileDescriptor::close() {
    if (fd_ < 0) return 0;
    return disk_->close(std::exchange(fd_, -1));
}

// ---- InputFile

InputFile::InputFile(FileDescriptor fd, std::string name)
    : fd_(std::move(fd)), name_(std::move(name)), buffer_(kFileBlockSize + kScanSlack) {}

namespace {

enum class Access { Read, Create };

// Opens `name` for reading or creates it, without waiting for a FIFO, a device or a socket, and
// gives the errno of a failed open. Only a plain file is taken: a folder is no text, a device
// such as /dev/zero never ends (one line of it would fill the memory), and a FIFO or a socket
// would hold the run; each is refused at once as error 75, whichever file of the run it is.
int openPlain(Disk& disk, const std::string& name, Access access, FileDescriptor& file) {
    checkName(name);
    int fd = -1;
    Disk::Kind kind = Disk::Kind::Plain;
    const int error = uninterrupted(disk, [&] {
        return access == Access::Read ? disk.openForReading(name, fd, kind)
                                      : disk.create(name, fd, kind);
    });
    // A FIFO without a reader, opened for writing, and a socket give ENXIO; a folder created
    // gives EISDIR.
    if (error == ENXIO) {
        kind = Disk::Kind::Other;
    } else if (error == EISDIR) {
        kind = Disk::Kind::Folder;
    } else if (error != 0) {
        return error;
    } else {
        file = FileDescriptor(disk, fd);
    }
    if (kind != Disk::Kind::Plain) {
        throw RuntimeError(kPathFileAccessError, name,
                           kind == Disk::Kind::Folder ? std::strerror(EISDIR) : "Not a plain file");
    }
    return 0;
}

// Error 53 when the file does not exist.
FileDescriptor openForReading(const std::string& name, Disk& disk) {
    FileDescriptor file;
    if (const int error = openPlain(disk, name, Access::Read, file)) {
        if (error == ENOENT || error == ENOTDIR) {
            throw RuntimeError(kFileNotFound, name, std::strerror(error));
        }
        throw fileError(name, error);
    }
    return file;
}

}  // namespace

std::unique_ptr<InputFile> InputFile::open(const std::string& name, Disk& disk) {
    FileDescriptor file = openForReading(name, disk);
    return std::unique_ptr<InputFile>(new InputFile(std::move(file), name));
}

bool InputFile::refill() {
    if (ended_) return false;
    std::size_t count = 0;
    if (const int error = fd_.read(buffer_.data(), kFileBlockSize, count)) {
        throw fileError(name_, error);
    }
    if (count == 0) {
        ended_ = true;
        return false;
    }
    position_ = 0;
    filled_ = count;
    return true;
}

namespace {

// The first of `begin`..`end` that is `stop`, CR, LF or character 26, or `end`; it reads up to
// fifteen bytes past `end`. Every byte of the log goes through this scan, sixteen at a time:
// each byte is compared with the four, giving a byte of ones where it is one of them, and the
// two halves of the sixteen are then looked at as words. It saves 6 to 8 % of a long log's
// conversion against std::find_if, and without it the conversion with the dupe sheet falls
// below its floor of 1.5 M lines/s (the bench's notes).
const char* findStop(const char* begin, const char* end, char stop) {
    using Bytes = unsigned char __attribute__((vector_size(16)));
    const auto repeated = [](char c) { return Bytes{} + static_cast<unsigned char>(c); };
    const Bytes stops = repeated(stop);
    const Bytes crs = repeated('\r');
    const Bytes lfs = repeated('\n');
    const Bytes ends = repeated(26);
    for (const char* at = begin; at < end; at += 16) {
        Bytes bytes;
        std::memcpy(&bytes, at, sizeof bytes);
        const auto found = (bytes == stops) | (bytes == crs) | (bytes == lfs) | (bytes == ends);
        std::uint64_t halves[2];
        std::memcpy(halves, &found, sizeof halves);
        if ((halves[0] | halves[1]) == 0) continue;
        const std::uint64_t marks = halves[0] != 0 ? halves[0] : halves[1];
        const int bit = std::endian::native == std::endian::little ? std::countr_zero(marks)
                                                                   : std::countl_zero(marks);
        return std::min(end, at + (halves[0] != 0 ? 0 : 8) + bit / 8);
    }
    return end;
}

}  // namespace

void InputFile::readUpTo(char stop, std::string* kept) {
    while (position_ < filled_ || refill()) {
        const char* const begin = buffer_.data() + position_;
        const char* const end = buffer_.data() + filled_;
        const char* const found = findStop(begin, end, stop);
        if (kept != nullptr) kept->append(begin, found);
        position_ += static_cast<std::size_t>(found - begin);
        if (found != end) return;
    }
}

std::string_view InputFile::readBlock() {
    if (position_ == filled_ && !refill()) return {};
    const std::string_view block(buffer_.data() + position_, filled_ - position_);
    position_ = filled_;
    return block;
}

std::string InputFile::readLine() {
    if (atEnd()) throw RuntimeError(kInputPastEnd, name_);
    lastReadLine_ = line_;
    std::string line;
    readUpTo('\n', &line);
    skipLineEnd();
    afterComma_ = false;
    return line;
}

std::string InputFile::readItem() {
    std::string item;
    readItem(item);
    return item;
}

void InputFile::readItem(std::string& item) {
    if (atEnd()) throw RuntimeError(kInputPastEnd, name_);
    lastReadLine_ = line_;
    item.clear();
    int c = peek();
    while (c == ' ') {
        ++position_;
        c = peek();
    }
    if (c == '"') {
        ++position_;
        readUpTo('"', &item);
        // Whatever follows the closing quote up to the comma or the line end is dropped.
        if (peek() == '"') {
            ++position_;
            readUpTo(',', nullptr);
        }
    } else {
        readUpTo(',', &item);
        item.erase(item.find_last_not_of(' ') + 1);
    }
    afterComma_ = peek() == ',';
    if (afterComma_) {
        ++position_;
    } else {
        skipLineEnd();
    }
}

// ---- Files that replace others

namespace {

// What stands in the way under the temporary name is named as itself and left alone; another
// failure is one of the file the temporary one is for.
FileDescriptor createTemporary(Disk& disk, const std::string& name, const std::string& temporary) {
    checkName(name);
    FileDescriptor file;
    if (const int error = openPlain(disk, temporary, Access::Create, file)) {
        throw fileError(name, error);
    }
    return file;
}

// On the disk before the name points at it: a crash after the rename must not leave an empty
// file where the old one was.
void putTemporaryInPlace(FileDescriptor& file, const std::string& temporary,
                         const std::string& name, Disk& disk) {
    if (const int error = file.sync()) throw fileError(name, error);
    if (const int error = file.close()) throw fileError(name, error);
    if (const int error = uninterrupted(disk, [&] { return disk.rename(temporary, name); })) {
        throw fileError(name, error);
    }
}

// Whatever step failed, or a signal that ended the run, the file keeps its old content and the
// temporary one goes; the operator knows the file, not its temporary name. The removal is made
// again even when a signal is pending: the run ends either way.
void removeTemporary(FileDescriptor& file, const std::string& temporary, Disk& disk) {
    file.close();
    while (disk.unlink(temporary) == EINTR) {
    }
}

}  // namespace

// ---- OutputFile

OutputFile::OutputFile(FileDescriptor fd, std::string name, bool writeThrough)
    : fd_(std::move(fd)), name_(std::move(name)), writeThrough_(writeThrough) {
    // Room for the write that brings it to a block, however long, without moving what waits:
    // the pages not written to cost no memory.
    buffer_.reserve(2 * kFileBlockSize);
}

std::unique_ptr<OutputFile> OutputFile::create(const std::string& name, Disk& disk,
                                               bool writeThrough) {
    FileDescriptor file;
    if (const int error = openPlain(disk, name, Access::Create, file)) throw fileError(name, error);
    return std::unique_ptr<OutputFile>(new OutputFile(std::move(file), name, writeThrough));
}

std::unique_ptr<OutputFile> OutputFile::replacing(const std::string& name, Disk& disk) {
    // A FIFO, a device or a folder under the name would be renamed over, or refuse the rename
    // only once every byte is written: it is refused before.
    FileDescriptor existing;
    openPlain(disk, name, Access::Read, existing);
    existing.close();
    std::string temporary = name + ".tmp";
    FileDescriptor file = createTemporary(disk, name, temporary);
    auto output = std::unique_ptr<OutputFile>(new OutputFile(std::move(file), name, false));
    output->disk_ = &disk;
    output->temporary_ = std::move(temporary);
    return output;
}

OutputFile::~OutputFile() {
    // The normal ways out close the file and see its errors; this is the last resort.
    try {
        close();
    } catch (...) {
    }
}

void OutputFile::written(bool lineEnded) {
    if (lineEnded && writeThrough_) flush();
    // Written out after the write that brings it to kFileBlockSize, whatever that write is.
    if (buffer_.size() >= kFileBlockSize) flush();
}

Printer& OutputFile::print(std::string_view text) {
    buffer_.append(text);
    column_ += static_cast<int>(text.size());
    written(false);
    return *this;
}

Printer& OutputFile::endLine() {
    buffer_.append("\r\n");
    column_ = 1;
    written(true);
    return *this;
}

Printer& OutputFile::printLine(std::string_view text) {
    buffer_.append(text).append("\r\n");
    column_ = 1;
    written(true);
    return *this;
}

void OutputFile::blanks(int count) {
    if (count <= 0) return;
    buffer_.append(static_cast<std::size_t>(count), ' ');
    column_ += count;
    written(false);
}

void OutputFile::flush() {
    try {
        writeAll(fd_, buffer_, name_);
    } catch (const RuntimeError&) {
        // What could not be written is dropped: it is reported once, not written again.
        buffer_.clear();
        throw;
    }
    buffer_.clear();
}

void OutputFile::close() {
    if (!fd_.isOpen()) return;
    if (!temporary_.empty()) {
        buffer_.clear();
        removeTemporary(fd_, std::exchange(temporary_, {}), *disk_);
        return;
    }
    try {
        flush();
    } catch (...) {
        fd_.close();
        throw;
    }
    const int error = fd_.close();
    if (error != 0) throw fileError(name_, error);
}

void OutputFile::putInPlace() {
    try {
        flush();
        putTemporaryInPlace(fd_, temporary_, name_, *disk_);
    } catch (...) {
        removeTemporary(fd_, std::exchange(temporary_, {}), *disk_);
        throw;
    }
    temporary_.clear();
}

// ---- Channels

Channels::Slot& Channels::slot(Channel channel) {
    return slots_[slotIndex(channel)];
}

const Channels::Slot& Channels::slot(Channel channel) const {
    return slots_[slotIndex(channel)];
}

std::size_t Channels::slotIndex(Channel channel) {
    // The slot of each channel, from 1, in the order of Channel.
    constexpr std::array<std::size_t, 8> kSlots{1, 2, 3, 4, 1, 2, 3, 4};
    const auto index = static_cast<std::size_t>(channel);
    if (index >= kSlots.size()) throw RuntimeError(kBadFileNumber);
    return kSlots[index] - 1;
}

bool Channels::isOpen(Channel channel) const {
    const Slot& s = slot(channel);
    return s.input || s.output;
}

void Channels::openForInput(const std::string& name, Channel channel) {
    if (isOpen(channel)) throw RuntimeError(kFileAlreadyOpen, name);
    slot(channel).input = InputFile::open(name, disk_);
}

void Channels::openForOutput(const std::string& name, Channel channel, bool writeThrough) {
    if (isOpen(channel)) throw RuntimeError(kFileAlreadyOpen, name);
    slot(channel).output = OutputFile::create(name, disk_, writeThrough);
}

void Channels::openForReplacing(const std::string& name, Channel channel) {
    if (isOpen(channel)) throw RuntimeError(kFileAlreadyOpen, name);
    slot(channel).output = OutputFile::replacing(name, disk_);
}

void Channels::putInPlace(Channel channel) {
    // The slot is free however it ends: a file that failed is gone.
    const std::unique_ptr<OutputFile> file = std::move(slot(channel).output);
    if (!file) throw RuntimeError(kBadFileMode);
    file->putInPlace();
}

void Channels::close(Channel channel) {
    closeSlot(slot(channel));
}

void Channels::closeSlot(Slot& s) {
    s.input.reset();
    if (s.output) {
        auto file = std::move(s.output);
        file->close();
    }
}

void Channels::closeAll() {
    // A signal that ends the run while a file is closed leaves the others to be closed too.
    std::exception_ptr first;
    for (Slot& s : slots_) {
        try {
            closeSlot(s);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

InputFile& Channels::input(Channel channel) {
    Slot& s = slot(channel);
    if (!s.input) throw RuntimeError(kBadFileMode);
    return *s.input;
}

OutputFile& Channels::output(Channel channel) {
    Slot& s = slot(channel);
    if (!s.output) throw RuntimeError(kBadFileMode);
    return *s.output;
}

bool Channels::atEnd(Channel channel) {
    return input(channel).atEnd();
}
std::string Channels::readLine(Channel channel) {
    return input(channel).readLine();
}
std::string Channels::readItem(Channel channel) {
    return input(channel).readItem();
}
void Channels::readItem(Channel channel, std::string& item) {
    input(channel).readItem(item);
}

// ---- Whole files

bool fileExists(const std::string& name, Disk& disk) {
    const int error = disk.status(name);
    return error != ENOENT && error != ENOTDIR;
}

WholeFile::WholeFile(const std::string& name, Disk& disk)
    : name_(name), fd_(openForReading(name, disk)) {
    if (const int error = fd_.sizeOf(size_)) throw fileError(name, error);
}

std::string WholeFile::read() {
    std::string bytes;
    // Room for the bytes at once, not grown as they come: the file is held once, not twice
    // while its room is moved.
    bytes.reserve(size_);
    char block[64 * 1024];
    for (;;) {
        std::size_t count = 0;
        if (const int error = fd_.read(block, sizeof block, count)) throw fileError(name_, error);
        if (count == 0) return bytes;
        bytes.append(block, count);
    }
}

std::string readWholeFile(const std::string& name, Disk& disk) {
    return WholeFile(name, disk).read();
}

void replaceWholeFile(const std::string& name, std::string_view bytes, Disk& disk) {
    const std::string temporary = name + ".tmp";
    FileDescriptor file = createTemporary(disk, name, temporary);
    try {
        writeAll(file, bytes, name);
        putTemporaryInPlace(file, temporary, name, disk);
    } catch (...) {
        removeTemporary(file, temporary, disk);
        throw;
    }
}

}  // namespace vhfedi
