// Channels on real files: item and line reading, line ends, Ctrl-Z, and write failures; whole
// files read and replaced, and read on the fake disk where its size cannot be had.
#include "textfiles/channels.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "support/child_process.h"
#include "support/fake_disk.h"
#include "support/files.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RuntimeError& error) {
        return error.code();
    }
    return 0;
}

std::vector<std::string> allItems(const std::string& content) {
    TempDir dir;
    writeFile("in.txt", content);
    Channels channels;
    channels.openForInput("in.txt", Channel::Dat);
    std::vector<std::string> items;
    while (!channels.atEnd(Channel::Dat)) items.push_back(channels.readItem(Channel::Dat));
    return items;
}

std::vector<std::string> allLines(const std::string& content) {
    TempDir dir;
    writeFile("in.txt", content);
    Channels channels;
    channels.openForInput("in.txt", Channel::Dat);
    std::vector<std::string> lines;
    while (!channels.atEnd(Channel::Dat)) lines.push_back(channels.readLine(Channel::Dat));
    return lines;
}

using Items = std::vector<std::string>;

TEST(ReadItem, EndsAtACommaOrLineEndKeepsQuotedTextAndStopsAtCtrlZ) {
    struct Case {
        const char* name;
        std::string content;
        Items items;
    } cases[] = {
        {"comma splits", "abc, def\r\n", {"abc", "def"}},
        {"empty line", "\r\nx\r\n", {"", "x"}},
        {"leading and trailing blanks", "   a b   \r\n", {"a b"}},
        {"quoted keeps commas and blanks", "\"  x,y \"\r\nz\r\n", {"  x,y ", "z"}},
        {"text after closing quote dropped", "\"ab\"cd,ef\r\n", {"ab", "ef"}},
        {"quote ends at the line end", "\"open\r\nnext\r\n", {"open", "next"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"no final line end", "a\r\nb", {"a", "b"}},
        {"trailing comma", "a,\r\n", {"a", ""}},
        {"ctrl-z ends the file",
         "a\r\n\x1a"
         "b\r\n",
         {"a"}},
        {"ctrl-z inside a line",
         "ab\x1a"
         "cd\r\n",
         {"ab"}},
        {"only ctrl-z", "\x1a", {}},
        {"empty file", "", {}},
        {"8-bit bytes kept", "\xe8\xe1\r\n", {"\xe8\xe1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(allItems(c.content), c.items) << c.name;
}

// Items and line ends that end at the last byte of the read block, or run into the
// next, come back as they do from a short file.
TEST(ReadItem, AcrossTheEndOfTheReadBlock) {
    for (const std::string tail :
         {"ab \r\ncd\r\n", "ab,cd\r\n", "\"q\" x\r\ny\n", "a\rb\r", "   \r\nz", "x\x1a"}) {
        const Items tailItems = allItems(tail);
        for (std::size_t before = kFileBlockSize - 6; before <= kFileBlockSize + 1; ++before) {
            const std::string line(before - 2, 'p');
            Items expected{line};
            expected.insert(expected.end(), tailItems.begin(), tailItems.end());
            EXPECT_EQ(allItems(line + "\r\n" + tail), expected) << before << " " << tail;
        }
    }
}

// Items and lines longer than the read block, even several blocks, come whole, and so do the
// ones after them; an item read keeps its text whatever is read after it.
TEST(ReadItem, LongerThanTheReadBlockAndKeptAfterTheNextRead) {
    const std::string longItem(2 * kFileBlockSize + 3, 'L');
    const std::string longQuoted(kFileBlockSize + 1, 'q');
    const std::string content =
        longItem + ",tail  \r\n\"" + longQuoted + "\" dropped\r\n" + longItem + "\n";
    EXPECT_EQ(allItems(content), (Items{longItem, "tail", longQuoted, longItem}));
    EXPECT_EQ(allLines(content),
              (Items{longItem + ",tail  ", "\"" + longQuoted + "\" dropped", longItem}));

    for (std::size_t before = kFileBlockSize - 4; before <= kFileBlockSize + 1; ++before) {
        TempDir dir;
        const std::string first(before, 'p');
        writeFile("in.txt", first + "\r\n  second  \r\nthird");
        Channels channels;
        channels.openForInput("in.txt", Channel::Dat);
        InputFile& input = channels.input(Channel::Dat);
        std::string item;
        input.readItem(item);
        const std::string second = input.readItem();
        EXPECT_EQ(item, first) << before;
        EXPECT_EQ(second, "second") << before;
        input.readItem(item);
        EXPECT_EQ(item, "third") << before;
        EXPECT_TRUE(input.atEnd());
    }
}

// The line of each item as an editor shows it, a CR LF split by the end of the read block too.
TEST(ReadItem, LineOfEachItemCountedAsAnEditorCounts) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::size_t> lines;
    } cases[] = {
        {"CR LF, LF, lone CR", "a\r\nb\nc\rd\r\n", {1, 2, 3, 4}},
        {"items after commas", "a, b,c\r\nd,\r\n", {1, 1, 1, 2, 2}},
        {"empty lines and a lone CR before a LF", "\r\n\r\r\nx\n\ny", {1, 2, 3, 4, 5, 6}},
        {"an open quote ends at the line end", "\"q\r\n\"r\"s,t\rz", {1, 2, 2, 3}},
        {"CR LF across the read block",
         std::string(kFileBlockSize - 1, 'p') + "\r\nx\r\ny",
         {1, 2, 3}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFile("in.txt", c.content);
        Channels channels;
        channels.openForInput("in.txt", Channel::Dat);
        InputFile& input = channels.input(Channel::Dat);
        std::vector<std::size_t> lines;
        while (!input.atEnd()) {
            input.readItem();
            lines.push_back(input.lineOfLastRead());
        }
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

// A stop byte ends the item at any offset, next to bytes one below or above it and 8-bit bytes.
TEST(ReadItem, StopEndsTheItemAtAnyOffset) {
    const std::string filler = "\x2b\x2d\x0c\x0e\x09\x0b\x19\x1b\x01\x80\xff\x7fq";
    for (std::size_t offset = 0; offset <= 40; ++offset) {
        std::string prefix;
        for (std::size_t i = 0; i < offset; ++i) prefix += filler[i % filler.size()];
        for (const char stop : {',', '\r', '\n', '\x1a'}) {
            const Items expected =
                stop == '\x1a' ? (offset == 0 ? Items{} : Items{prefix}) : Items{prefix, "z"};
            EXPECT_EQ(allItems(prefix + stop + "z\r\n"), expected)
                << "offset " << offset << ", stop " << static_cast<int>(stop);
        }
    }
}

TEST(ReadLine, KeepsCommasAndBlanksAndEndsAtCrLfCrOrLf) {
    struct Case {
        std::string content;
        Items lines;
    } cases[] = {
        {"a, b\r\n\r\n c \r\n", {"a, b", "", " c "}},
        {"x\ny\rz\r\n", {"x", "y", "z"}},
        {"\r\n", {""}},
        {"last", {"last"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(allLines(c.content), c.lines) << c.content;
    }
}

TEST(Channels, ReadingPastTheEndAndMissingFiles) {
    TempDir dir;
    writeFile("one.txt", "only\r\n");
    Channels channels;
    EXPECT_EQ(errorOf([&] { channels.openForInput("missing.dat", Channel::Dat); }), kFileNotFound);
    EXPECT_EQ(errorMessage(kFileNotFound), "File not found");
    channels.openForInput("one.txt", Channel::Dat);
    EXPECT_EQ(channels.readItem(Channel::Dat), "only");
    EXPECT_TRUE(channels.atEnd(Channel::Dat));
    EXPECT_EQ(errorOf([&] { channels.readItem(Channel::Dat); }), kInputPastEnd);
    EXPECT_EQ(errorOf([&] { channels.readLine(Channel::Dat); }), kInputPastEnd);
    EXPECT_EQ(errorMessage(kInputPastEnd), "Input past end of file");
    channels.close(Channel::Dat);
    channels.close(Channel::Dat);  // closing a closed channel does nothing
    std::filesystem::create_directory("folder.dat");
    EXPECT_EQ(errorOf([&] { channels.openForInput("folder.dat", Channel::Log); }),
              kPathFileAccessError);
    EXPECT_EQ(errorOf([&] { channels.openForOutput("folder.dat", Channel::Log); }),
              kPathFileAccessError);
}

// Nothing but a plain file is read or written, and nothing else is waited for: a FIFO, which an
// open would wait at for its other end, a device (/dev/full reads as endless zero bytes and
// fills no file), a socket and a folder are refused at once, each as the file the operator
// named, under every way a file is opened. Run in a child process, so that an open that waits
// fails the test instead of holding it.
TEST(Channels, OnlyPlainFilesAreOpenedAndNoneIsWaitedFor) {
    TempDir dir;
    std::filesystem::create_directory("folder");
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    ASSERT_EQ(::mkfifo("fifo with a reader", 0644), 0);
    const int reader = ::open("fifo with a reader", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "socket");
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::filesystem::create_symlink("/dev/full", "device");
    writeFile("plain", "x\r\n");
    std::filesystem::create_symlink("plain", "link");

    const std::pair<const char*, std::function<void(const std::string&)>> ways[] = {
        {"read", [](const std::string& name) { Channels().openForInput(name, Channel::Dat); }},
        {"written", [](const std::string& name) { Channels().openForOutput(name, Channel::Log); }},
        {"read whole", [](const std::string& name) { readWholeFile(name); }},
        // The temporary file is what stands in the way.
        {"replaced",
         [](const std::string& name) { replaceWholeFile(name.substr(0, name.size() - 4), "y"); }},
    };
    for (const auto& [way, opening] : ways) {
        // For the lambda below: clang before 16 captures no structured binding.
        const auto& open = opening;
        for (const char* kind : {"folder", "fifo", "fifo with a reader", "socket", "device"}) {
            const std::string name =
                way == std::string("replaced") ? std::string(kind) + ".tmp" : std::string(kind);
            if (name != kind) std::filesystem::rename(kind, name);
            SCOPED_TRACE(std::string(kind) + ", " + way);
            const auto outcome = testing::inChildProcess([&] {
                try {
                    open(name);
                } catch (const RuntimeError& error) {
                    return error.code() == kPathFileAccessError
                               ? error.description()
                               : "error " + std::to_string(error.code());
                }
                return std::string("opened");
            });
            EXPECT_EQ(outcome, name + (kind == std::string("folder") ? ": Is a directory"
                                                                     : ": Not a plain file"));
            // Left as it was, under the name it had.
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(name)));
            if (name != kind) std::filesystem::rename(name, kind);
        }
    }
    ::close(reader);
    ::close(socket);
    // A link to a plain file is the file.
    Channels channels;
    channels.openForInput("link", Channel::Dat);
    EXPECT_EQ(channels.readItem(Channel::Dat), "x");
    channels.openForOutput("link", Channel::Log);
    channels.closeAll();
    EXPECT_EQ(readFile("plain"), "");
}

TEST(Channels, WritesItemsWithCrLfAndTab) {
    TempDir dir;
    Channels channels;
    channels.openForOutput("out.txt", Channel::Log);
    auto& out = channels.output(Channel::Log);
    out.print("abc").tab(10).print("X").endLine();
    out.print(std::string(50, 'y')).tab(45).print("Z").endLine();
    out.number(17).digits(123, 5).endLine();
    channels.closeAll();
    EXPECT_EQ(readFile("out.txt"), "abc      X\r\n" + std::string(50, 'y') + "\r\n" +
                                       std::string(44, ' ') + "Z\r\n" + " 17   123\r\n");
}

TEST(Channels, OpenForOutputReplacesTheFile) {
    TempDir dir;
    writeFile("out.txt", "old content");
    Channels channels;
    channels.openForOutput("out.txt", Channel::ExchangeOut);
    channels.close(Channel::ExchangeOut);
    EXPECT_EQ(readFile("out.txt"), "");
}

TEST(Channels, FullDiskIsAnErrorAtCloseOrAtTheLine) {
    testing::FakeDisk disk;
    disk.full.insert("full.txt");
    Channels channels(disk);
    channels.openForOutput("full.txt", Channel::Log);
    channels.output(Channel::Log).printLine("buffered");
    EXPECT_EQ(errorOf([&] { channels.close(Channel::Log); }), kDiskFull);
    EXPECT_FALSE(channels.isOpen(Channel::Log));

    channels.openForOutput("full.txt", Channel::Dat, /*writeThrough=*/true);
    EXPECT_EQ(errorOf([&] { channels.output(Channel::Dat).printLine("at once"); }), kDiskFull);
    EXPECT_EQ(errorOf([&] { channels.closeAll(); }), 0);  // the failed line is not written again
    EXPECT_EQ(disk.openCount(), 0u);
}

// The buffer is written out after the write that brings it to a block, whatever the writes
// are: on a full disk the error comes at that line, not before it and not later.
TEST(Channels, FullDiskSurfacesAtTheLineThatFillsTheBuffer) {
    testing::FakeDisk disk;
    disk.full.insert("full.txt");
    Channels channels(disk);
    channels.openForOutput("full.txt", Channel::Log);
    auto& out = channels.output(Channel::Log);
    // 1024 bytes with CR LF: the last of a block's lines fills the buffer exactly.
    const std::string line(1022, 'x');
    constexpr std::size_t kLines = kFileBlockSize / 1024;
    static_assert(kLines * 1024 == kFileBlockSize);
    for (std::size_t i = 1; i < kLines; ++i) {
        if (i % 2 == 0) {
            out.printLine(line);
        } else {
            out.print(line.substr(0, 511)).print(line.substr(511)).endLine();
        }
    }
    EXPECT_EQ(errorOf([&] { out.printLine(line); }), kDiskFull);
    EXPECT_EQ(errorOf([&] { channels.closeAll(); }), 0);
}

// Lines printed whole and in pieces, over many buffers' worth: short ones, long ones and one
// longer than the whole buffer.
TEST(Channels, LinesComeOutInOrderAcrossBuffers) {
    TempDir dir;
    Channels channels;
    channels.openForOutput("out.txt", Channel::Log);
    auto& out = channels.output(Channel::Log);
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        const std::size_t length = i == 7000 ? 300000 : static_cast<std::size_t>(i % 200);
        const std::string text(length, static_cast<char>('a' + i % 26));
        if (i % 3 == 0) {
            out.print("p").printLine(text);
            expected += "p" + text + "\r\n";
        } else {
            out.print(text).tab(static_cast<int>(length) + 4).number(i).endLine();
            expected += text + "   " + " " + std::to_string(i) + " \r\n";
        }
    }
    channels.closeAll();
    EXPECT_EQ(readFile("out.txt"), expected);
}

TEST(WholeFiles, ReadEveryByte) {
    TempDir dir;
    const char raw[] = "a,b\r\nc\nd\re\x1a after\0\xff";
    const std::string bytes(raw, sizeof raw - 1);
    writeFile("in.txt", bytes);
    EXPECT_EQ(readWholeFile("in.txt"), bytes);
    writeFile("empty.txt", "");
    EXPECT_EQ(readWholeFile("empty.txt"), "");
    std::filesystem::create_directory("folder.txt");
    EXPECT_EQ(errorOf([] { readWholeFile("missing.txt"); }), kFileNotFound);
    EXPECT_EQ(errorOf([] { readWholeFile("folder.txt"); }), kPathFileAccessError);
}

// The size comes before a byte is read, so that a reader can refuse a file too large; a size
// the system cannot give is the file's error, and the file is closed.
TEST(WholeFiles, SizeBeforeTheBytes) {
    testing::FakeDisk disk;
    disk.files["in.edi"] = std::string(1000, 'x');
    disk.mostPerRead = 7;
    {
        WholeFile file("in.edi", disk);
        EXPECT_EQ(file.size(), 1000u);
        EXPECT_EQ(file.read(), std::string(1000, 'x'));
    }
    disk.fail(testing::FakeDisk::Call::SizeOf, "in.edi", EIO);
    try {
        WholeFile file("in.edi", disk);
        ADD_FAILURE() << "opened";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.description(), "in.edi: Input/output error");
    }
    EXPECT_EQ(disk.openCount(), 0u);
}

// The file is its old self or its new self, never a part; the temporary file never stays.
TEST(WholeFiles, ReplacedOnlyOnceTheNewContentIsWhole) {
    TempDir dir;
    std::filesystem::create_directory("sub");
    writeFile("sub/file.bak", "old\r\n");
    replaceWholeFile("sub/file.bak", "new,\r\nx\ny\x1a");
    EXPECT_EQ(readFile("sub/file.bak"), "new,\r\nx\ny\x1a");
    replaceWholeFile("created.bak", "");
    EXPECT_EQ(readFile("created.bak"), "");
    EXPECT_EQ(testing::filesIn("."), (std::set<std::string>{"sub", "created.bak"}));
    EXPECT_EQ(testing::filesIn("sub"), std::set<std::string>{"file.bak"});

    // The write of the temporary file fails: the error is the file's, as the operator knows it.
    testing::FakeDisk disk;
    disk.files["sub/file.bak"] = "old\r\n";
    disk.full.insert("sub/file.bak.tmp");
    try {
        replaceWholeFile("sub/file.bak", "newer\r\n", disk);
        FAIL() << "the temporary file cannot be written";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.code(), kDiskFull);
        EXPECT_EQ(error.description(), "sub/file.bak: No space left on device");
    }
    EXPECT_EQ(disk.files, (std::map<std::string, std::string>{{"sub/file.bak", "old\r\n"}}));
    EXPECT_EQ(disk.openCount(), 0u);
}

// Nothing can be created in the folder. The fake disk's tests give the same error to root too.
TEST(WholeFiles, NotReplacedInAFolderThatCannotBeWritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a folder without write permission";
    TempDir dir;
    std::filesystem::create_directory("sub");
    writeFile("sub/file.bak", "old\r\n");
    std::filesystem::permissions(
        "sub", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(errorOf([] { replaceWholeFile("sub/file.bak", "newer\r\n"); }), kPermissionDenied);
    std::filesystem::permissions("sub", std::filesystem::perms::owner_all);
    EXPECT_EQ(readFile("sub/file.bak"), "old\r\n");
    EXPECT_EQ(testing::filesIn("sub"), std::set<std::string>{"file.bak"});
}

}  // namespace
}  // namespace vhfedi
