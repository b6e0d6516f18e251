// What the line on stderr says about a run-time error: the file and the OS's reason where the
// file layer raised it, the message alone otherwise, while the screen's message stays the same.
#include "textfiles/runtime_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "support/fake_disk.h"
#include "support/files.h"
#include "textfiles/channels.h"

namespace vhfedi {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::writeFile;

// Checks number, screen message and stderr text of run-time errors, first on errors built by hand,
// then on errors that Channels raises on real files and on a FakeDisk with full files. errorOf
// runs an action and hands back the RuntimeError it threw, or nothing when it ended normally, so
// each test can first assert that there was an error and then look into it. Other exception types
// pass through and fail the test.
std::optional<RuntimeError> errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RuntimeError& error) {
        // Returned as a copy, because the caught object does not outlive the handler. The copy is
        // a plain RuntimeError even when a derived one was thrown.
        return error;
    }
    return std::nullopt;
}

TEST(RuntimeErrorDescription, FileAndReasonOrTheMessageAlone) {
    // Each case pairs the screen's text with the one for stderr; they differ as soon as a file is
    // named. The last case passes the length 7 because its name holds a zero byte, at which a
    // plain C string would end.
    struct Case {
        RuntimeError error;
        const char* screen;
        const char* description;
    } cases[] = {
        {RuntimeError(kOverflow), "Overflow", "Overflow"},
        {RuntimeError(kIllegalFunctionCall), "Illegal function call", "Illegal function call"},
        {RuntimeError(kDiskFull, "x.log", "No space left on device"), "Disk full",
         "x.log: No space left on device"},
        {RuntimeError(kInputPastEnd, "reg1test.bak"), "Input past end of file",
         "reg1test.bak: Input past end of file"},
        // A typed name reaches the terminal only without its control characters.
        {RuntimeError(kBadFileName, std::string("a\x1b[2J\0b", 7)), "Bad file name",
         "a?[2J?b: Bad file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_STREQ(c.error.what(), c.screen);
        EXPECT_EQ(c.error.description(), c.description);
    }
}

TEST(RuntimeErrorDescription, FileLayerNamesTheFileAndTheOsReason) {
    TempDir dir;
    fs::create_directory("folder");
    // One line only, so that a second readLine meets the end of the file.
    writeFile("short.txt", "one\r\n");
    struct Case {
        const char* what;
        std::function<void(Channels&)> action;
        int code;
        std::string description;
    };
    // The same missing folder gives two numbers: kFileNotFound when a file in it is opened for
    // reading, kPathNotFound when one is to be created there. The OS's reason is the same for
    // both.
    std::vector<Case> cases{
        {"missing file", [](Channels& c) { c.openForInput("none.dat", Channel::Dat); },
         kFileNotFound, "none.dat: No such file or directory"},
        {"missing folder", [](Channels& c) { c.openForInput("no/x.dat", Channel::Dat); },
         kFileNotFound, "no/x.dat: No such file or directory"},
        {"folder read", [](Channels& c) { c.openForInput("folder", Channel::Dat); },
         kPathFileAccessError, "folder: Is a directory"},
        {"folder written", [](Channels& c) { c.openForOutput("folder", Channel::Log); },
         kPathFileAccessError, "folder: Is a directory"},
        {"created in a missing folder",
         [](Channels& c) { c.openForOutput("no/x.log", Channel::Log); }, kPathNotFound,
         "no/x.log: No such file or directory"},
        {"read past the end",
         [](Channels& c) {
             c.openForInput("short.txt", Channel::Dat);
             // This call takes "one"; the next has nothing left and raises the error.
             c.readLine(Channel::Dat);
             c.readLine(Channel::Dat);
         },
         kInputPastEnd, "short.txt: Input past end of file"},
        {"opened twice",
         [](Channels& c) {
             c.openForInput("short.txt", Channel::Dat);
             // The error names the file that could not be opened, other.txt, not the one that
             // holds the channel.
             c.openForOutput("other.txt", Channel::Dat);
         },
         kFileAlreadyOpen, "other.txt: File already open"},
        {"opened on the slot of another channel's open file",
         [](Channels& c) {
             // Dat and WorkingFile are different channels on one slot, so an open file on the
             // first blocks the second.
             c.openForInput("short.txt", Channel::Dat);
             c.openForOutput("other.txt", Channel::WorkingFile);
         },
         kFileAlreadyOpen, "other.txt: File already open"},
        {"no such channel", [](Channels& c) { c.close(static_cast<Channel>(99)); }, kBadFileNumber,
         "Bad file name or number"},
    };
    // The device case is added only where the system has /dev/zero.
    if (fs::exists("/dev/zero")) {
        cases.push_back({"device", [](Channels& c) { c.openForInput("/dev/zero", Channel::Dat); },
                         kPathFileAccessError, "/dev/zero: Not a plain file"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New channels for each case: some actions leave a file open, and its slot would be taken
        // for the next case.
        Channels channels;
        const auto error = errorOf([&] { c.action(channels); });
        // ASSERT, not EXPECT: the lines below read the error and must not run without one.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code(), c.code);
        EXPECT_EQ(error->description(), c.description);
    }
}

TEST(RuntimeErrorDescription, FullDiskNamesTheFileAtTheLineAndAtCloseAll) {
    testing::FakeDisk disk;
    disk.full = {"through.dat", "buffered.log"};
    Channels channels(disk);
    // With true as the third argument the error comes at endLine; buffered.log below is opened
    // without it and fails only at closeAll.
    channels.openForOutput("through.dat", Channel::Dat, true);
    const auto atLine = errorOf([&] { channels.output(Channel::Dat).print("x").endLine(); });
    ASSERT_TRUE(atLine.has_value());
    EXPECT_EQ(atLine->code(), kDiskFull);
    EXPECT_EQ(atLine->description(), "through.dat: No space left on device");

    // Buffered lines fail when the files are closed: the first failing file is the one named.
    channels.close(Channel::Dat);
    // fine.txt is not on the full list, so it must close without an error and must not be the file
    // named.
    channels.openForOutput("fine.txt", Channel::Dat);
    channels.openForOutput("buffered.log", Channel::ExchangeOut);
    channels.output(Channel::ExchangeOut).print("y").endLine();
    const auto atClose = errorOf([&] { channels.closeAll(); });
    ASSERT_TRUE(atClose.has_value());
    EXPECT_STREQ(atClose->what(), "Disk full");
    EXPECT_EQ(atClose->description(), "buffered.log: No space left on device");
    // The error must not cut closeAll short: both channels are closed after it, the failed one
    // too.
    EXPECT_FALSE(channels.isOpen(Channel::Dat));
    EXPECT_FALSE(channels.isOpen(Channel::ExchangeOut));
}

}  // namespace
}  // namespace vhfedi
