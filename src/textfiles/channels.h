// Files addressed by channel numbers 1 to 4: sequential reading by item or by line, and
// buffered writing with CR LF line ends whose failures surface as run-time errors; and whole
// files read or replaced in one step.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "textfiles/disk.h"
#include "textfiles/printer.h"

namespace vhfedi {

// Files are read, and written out, in blocks of this many bytes.
inline constexpr std::size_t kFileBlockSize = 256 * 1024;

// One open file of a Disk, closed when it goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    FileDescriptor(Disk& disk, int fd) : disk_(&disk), fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept
        : disk_(other.disk_), fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    bool isOpen() const { return fd_ >= 0; }
    // As the Disk's calls, made again while interrupted by a signal that does not end the run;
    // one that does raises Interrupted.
    int read(char* into, std::size_t size, std::size_t& count) const;
    int write(const char* bytes, std::size_t size, std::size_t& count) const;
    int sync() const;
    int sizeOf(std::uint64_t& size) const { return disk_->sizeOf(fd_, size); }
    // Closes the file; the errno of a failed close, 0 on success.
    int close();

private:
    Disk* disk_ = nullptr;
    int fd_ = -1;
};

// A text file read from its start. A character 26 (Ctrl-Z) ends the file; a line ends at CR LF,
// at a lone LF or at a lone CR. Every read copies what it gives out of the file's buffer.
class InputFile {
public:
    // Error 53 when the file does not exist, error 75 when it is not a plain file.
    static std::unique_ptr<InputFile> open(const std::string& name, Disk& disk);

    bool atEnd() { return peek() < 0; }
    // The rest of the current line without its line end; error 62 at the end of the file.
    std::string readLine();
    // One free-format item (see readItem in Channels); error 62 at the end of the file. The
    // second form reuses the string's room, for a reader of many items.
    std::string readItem();
    void readItem(std::string& item);
    // False when the last item read ended at a comma: the next item is then the rest of a line,
    // not a line of its own.
    bool atLineStart() const { return !afterComma_; }
    // The next bytes of the file as they stand, character 26 and line ends included, for a reader
    // of its own format; they stay valid until the next read. Empty at the end of the file. Not
    // to be mixed with the reads by item or by line.
    std::string_view readBlock();
    // The line the last item or line read stands on, counted as an editor counts: the first
    // line is 1, and CR LF, a lone LF and a lone CR each end one.
    std::size_t lineOfLastRead() const { return lastReadLine_; }

private:
    InputFile(FileDescriptor fd, std::string name);
    int peek() {
        if (position_ == filled_ && !refill()) return -1;
        const auto byte = static_cast<unsigned char>(buffer_[position_]);
        if (byte != 26) return byte;
        ended_ = true;
        return -1;
    }
    // The next block of the file in place of the buffer's bytes, all of them read; false at the
    // end of the file.
    bool refill();
    void skipLineEnd() {
        const int c = peek();
        if (c == '\n') {
            ++position_;
            ++line_;
        } else if (c == '\r') {
            ++position_;
            ++line_;
            if (peek() == '\n') ++position_;
        }
    }
    // Reads up to the first `stop`, CR, LF or character 26, or to the end of the file, and
    // appends what it read to `kept` unless that is null; the byte that stopped it stays unread.
    void readUpTo(char stop, std::string* kept);

    FileDescriptor fd_;
    std::string name_;  // for the errors
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool ended_ = false;
    bool afterComma_ = false;
    std::size_t line_ = 1;  // the line at position_
    std::size_t lastReadLine_ = 0;
};

// A text file created empty and written in order; error 75 when the name is not a plain file's.
// Writes are buffered unless the file writes through; a failed write, flush or close raises
// error 61 (disk full) or another file error.
class OutputFile : public Printer {
public:
    static std::unique_ptr<OutputFile> create(const std::string& name, Disk& disk,
                                              bool writeThrough);
    // A file that takes the place of `name` only when putInPlace says it is whole: it is written
    // to `name` + ".tmp", and closed without putInPlace it goes and `name` stays as it was.
    // Errors name `name`, which the operator knows; what is not a plain file under either name
    // is refused as itself (error 75) and left alone.
    static std::unique_ptr<OutputFile> replacing(const std::string& name, Disk& disk);
    ~OutputFile() override;

    Printer& print(std::string_view text) override;
    Printer& endLine() override;
    // The text and CR LF go into the buffer together: when the line fills it, the line is
    // written out whole with its line end, and a failure is that line's.
    Printer& printLine(std::string_view text) override;
    int column() const override { return column_; }

    void flush();
    // A replacing file that is not put in place is removed, what it holds dropped, and closing
    // it raises nothing.
    void close();
    // A replacing file's bytes on the disk and renamed over its name; when a step fails, the old
    // file stays, the temporary file goes and the error is raised.
    void putInPlace();

protected:
    void blanks(int count) override;

private:
    OutputFile(FileDescriptor fd, std::string name, bool writeThrough);
    // After every print: a line end of a file that writes through, and a full buffer, are
    // written out.
    void written(bool lineEnded);

    FileDescriptor fd_;
    std::string name_;  // for the errors
    bool writeThrough_;
    Disk* disk_ = nullptr;   // of a replacing file, for the rename or the removal
    std::string temporary_;  // the name written to while a replacing file is not in place
    std::string buffer_;     // what waits to be written
    int column_ = 1;
};

// The files of a run, each opened on the channel of its own name. The channels share four
// slots, numbered 1 to 4 as the operator's files were: a channel's file goes into its slot, and
// a slot holds one file at a time (error 55 for a second).
enum class Channel {
    Dat,          // <name>.dat while the conversion reads it: slot 1
    Log,          // <name>.log while the conversion writes it: slot 2
    ExchangeOut,  // <name>.asc while the conversion writes it: slot 3
    DupeSheet,    // <name>.abc: slot 4
    WorkingFile,  // reg1test.dat from the title page on: slot 1
    Edi,          // the EDI file <CALL>.edi: slot 2
    Backup,       // reg1test.bak: slot 3
    ExchangeIn,   // <name>.asc while the EDI writer reads it: slot 4
};

// The channels' files are those of their Disk, the system's unless a test gives another.
class Channels {
public:
    static constexpr int kSlotCount = 4;

    explicit Channels(Disk& disk = systemDisk()) : disk_(disk) {}
    Channels(const Channels&) = delete;
    Channels& operator=(const Channels&) = delete;
    Disk& disk() const { return disk_; }

    void openForInput(const std::string& name, Channel channel);
    // writeThrough: every line reaches the disk when it ends (the working file).
    void openForOutput(const std::string& name, Channel channel, bool writeThrough = false);
    // A file that replaces `name` once putInPlace is called (OutputFile::replacing); closed
    // before, as closeAll closes what a run that ends leaves open, it goes.
    void openForReplacing(const std::string& name, Channel channel);
    void putInPlace(Channel channel);
    // Closing a channel that is not open does nothing.
    void close(Channel channel);
    // Closes every channel; raises the first error after closing all of them.
    void closeAll();
    bool isOpen(Channel channel) const;

    bool atEnd(Channel channel);
    std::string readLine(Channel channel);
    // Blanks before the item are skipped; a quoted item runs to the next double quote; any
    // other item runs to the next comma or line end, its trailing blanks dropped.
    std::string readItem(Channel channel);
    void readItem(Channel channel, std::string& item);
    InputFile& input(Channel channel);
    OutputFile& output(Channel channel);

private:
    struct Slot {
        std::unique_ptr<InputFile> input;
        std::unique_ptr<OutputFile> output;
    };
    // Error 52 for a value that is no channel.
    static std::size_t slotIndex(Channel channel);
    Slot& slot(Channel channel);
    const Slot& slot(Channel channel) const;
    static void closeSlot(Slot& s);

    Disk& disk_;
    std::array<Slot, kSlotCount> slots_;
};

// Whether there is a file (or a folder, or anything else) of that name; a name the system cannot
// look at for another reason than its absence counts as there, for its open to tell why.
bool fileExists(const std::string& name, Disk& disk = systemDisk());

// A plain file opened to be read whole, its size known before a byte of it is read: a reader
// that holds the whole file can refuse one too large first.
class WholeFile {
public:
    // Error 53 when the file does not exist.
    explicit WholeFile(const std::string& name, Disk& disk = systemDisk());

    // In bytes, as the system gave it when the file was opened.
    std::uint64_t size() const { return size_; }
    // Every byte, a character 26 and what follows it included.
    std::string read();

private:
    std::string name_;  // for the errors
    FileDescriptor fd_;
    std::uint64_t size_ = 0;
};

// Every byte of a plain file, a character 26 and what follows it included; error 53 when the
// file does not exist.
std::string readWholeFile(const std::string& name, Disk& disk = systemDisk());

// Makes `bytes` the content of the file `name` without ever leaving it half written: they go to
// `name` + ".tmp" in the same folder, which is renamed over `name` once it is whole. A failed
// step leaves `name` as it was, removes the temporary file and raises the error as one of `name`;
// a temporary name that is not a plain file's is refused as itself (error 75) and left alone.
void replaceWholeFile(const std::string& name, std::string_view bytes, Disk& disk = systemDisk());

}  // namespace vhfedi
