// The line input and key questions on the scripted and piped consoles.
#include "console/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "console/piped_console.h"
#include "console/signal_watch.h"
#include "support/scripted_console.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {
namespace {

// Each row is one reply with its expected verdict. Text after a closing quote is refused even
// without a comma, as in "a"x, while an opening quote with no partner is simply dropped.
TEST(ReplyAsItem, TrimsUnquotesAndRefusesACommaOutsideQuotesUnlessAllowed) {
    struct Case {
        const char* line;
        bool commasAllowed;
        bool accepted;
        const char* item;
    } cases[] = {
        {"  jo70aa  ", false, true, "jo70aa"},
        {"JO70,AA", false, false, ""},
        {"\"JO70,AA\"", false, true, "JO70,AA"},
        {"\"  lead\"", false, true, "  lead"},
        {"\"open", false, true, "open"},
        {"\"a\" ,b", false, false, ""},
        {"\"a\"x", false, false, ""},
        {"", false, true, ""},
        {" 1,3 GHz ", true, true, "1,3 GHz"},
        {"\"x, y\"", true, true, "x, y"},
        {"a,b", true, true, "a,b"},
    };
    for (const auto& c : cases) {
        std::string item;
        EXPECT_EQ(replyAsItem(c.line, c.commasAllowed, item), c.accepted) << c.line;
        // The item is compared only for accepted replies, because a refused one may already have
        // changed it.
        if (c.accepted) {
            EXPECT_EQ(item, c.item) << c.line;
        }
    }
}

TEST(PromptedLine, CommaIsRefusedWithRedoFromStart) {
    ScriptedConsole console("JO70,AA\r\"JO70,AA\"\r");
    console.locate(10, 5);
    EXPECT_EQ(console.promptedLine("VLASTNI LOKATOR"), "JO70,AA");
    // The prompt starts at column 5, which is index 4 of the row text. Its 15 letters, the "? ",
    // the 7 typed characters and two blanks make the 26 compared.
    EXPECT_EQ(console.screen().rowText(10).substr(4, 26), "VLASTNI LOKATOR? JO70,AA  ");
    EXPECT_EQ(console.screen().rowText(11).substr(0, 16), "Redo from start ");
    // The second prompt stands at column 1, not 5: only the first attempt was placed by locate,
    // and the line end after "Redo from start" put the cursor at the start of row 12.
    EXPECT_EQ(console.screen().rowText(12).substr(0, 28), "VLASTNI LOKATOR? \"JO70,AA\"  ");
    EXPECT_EQ(console.cursorRow(), 13);
    EXPECT_EQ(console.column(), 1);
}

TEST(PromptedLine, BackspaceEchoAndIgnoredKeys) {
    // The length is given because the script holds a 0 byte, where a plain C string would end. Its
    // keys are a, b, x, Backspace, an arrow key (0 and H), c and Enter.
    ScriptedConsole console(std::string("abx\b\0Hc\r", 8));
    EXPECT_EQ(console.promptedLine(""), "abc");
    // The c stands where the x was, and the blank after it shows that nothing of the erased
    // character is left behind.
    EXPECT_EQ(console.screen().rowText(1).substr(0, 6), "? abc ");
}

TEST(PromptedLine, KeepsControlAndEightBitCharactersForTheCaller) {
    ScriptedConsole console("a\tb\xe9\r");
    EXPECT_EQ(console.promptedLine(""), "a\tb\xe9");
}

TEST(KeyQuestions, OnlyAMeansYes) {
    // Seven bytes make six keys, since 0 and H form one. The seventh question therefore finds the
    // script used up and must throw instead of answering no.
    ScriptedConsole console(std::string("aAnx\0H\r", 7));
    EXPECT_TRUE(console.askYes());
    EXPECT_TRUE(console.askYes());
    EXPECT_FALSE(console.askYes());
    EXPECT_FALSE(console.askYes());
    EXPECT_FALSE(console.askYes());  // a key with no character
    EXPECT_FALSE(console.askYes());
    try {
        console.askYes();
        FAIL() << "the script has ended";
    } catch (const RunEnded& ended) {
        EXPECT_EQ(ended.outcome(), RunOutcome::InputEnded);
    }
}

// A pipe that holds the given bytes and then ends.
int pipeWith(const std::string& bytes) {
    // The bytes are written before anything reads them, so they must fit in the pipe's own buffer
    // or the write would block. Closing the write end is what lets the reader see the end of
    // input. The caller closes the returned descriptor, which is -1 when no pipe could be made.
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    [[maybe_unused]] auto written = ::write(fds[1], bytes.data(), bytes.size());
    ::close(fds[1]);
    return fds[0];
}

TEST(PipedConsole, EveryByteIsAKeyAndZeroStartsATwoCharacterKey) {
    const int input = pipeWith(std::string("\r\n\b\x1b\0H\x7f", 7));
    const int output = ::open("/dev/null", O_WRONLY);
    {
        PipedConsole console(input, output);
        EXPECT_EQ(console.readKey(), "\r");
        EXPECT_EQ(console.readKey(), "\n");
        EXPECT_EQ(console.readKey(), "\b");
        // An Escape byte is a complete key here, even with more bytes behind it; no escape
        // sequence is put together from a pipe.
        EXPECT_EQ(console.readKey(), "\x1b");
        // Waiting must not use up the key: the whole two-character key is still there for the next
        // readKey.
        console.waitForKey();
        EXPECT_EQ(console.readKey(), std::string("\0H", 2));
        EXPECT_EQ(console.readKey(), "\x7f");
        // Past the last byte readKey throws rather than returning an empty key, which would keep
        // nextKey looping.
        EXPECT_THROW(console.readKey(), RunEnded);
    }
    ::close(input);
    ::close(output);
}

// A script's keys are read in one go: a signal that comes while some are still held ends the
// run at the next key asked for, whether that key waits in the console's buffer or is already
// pending, as a signal does at a key the input has not brought yet.
TEST(PipedConsole, ASignalEndsTheRunAtTheNextKeyThoughKeysAreHeld) {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        for (const bool waitedFirst : {false, true}) {
            SCOPED_TRACE(std::to_string(signalNumber) + (waitedFirst ? ", key pending" : ""));
            const int input = pipeWith(std::string("ab\0Hcd", 6));
            const int output = ::open("/dev/null", O_WRONLY);
            {
                SignalWatch watch;
                PipedConsole console(input, output);
                EXPECT_EQ(console.readKey(), "a");
                if (waitedFirst) console.waitForKey();  // "b" is now the pending key
                ASSERT_EQ(::raise(signalNumber), 0);
                try {
                    console.readKey();
                    ADD_FAILURE() << "a key was read after the signal";
                } catch (const Interrupted& interrupted) {
                    EXPECT_EQ(interrupted.signalNumber(), signalNumber);
                }
                EXPECT_THROW(console.waitForKey(), Interrupted);
            }
            // Once the watch is gone, no signal is pending: the next run reads its keys.
            EXPECT_EQ(SignalWatch::pending(), 0);
            ::close(input);
            ::close(output);
        }
    }
}

TEST(PipedConsole, TranscriptShowsTheScreenAsLines) {
    const int input = pipeWith("mylog\r");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    {
        // The inner scope ends the console before the transcript is read, so whatever it writes on
        // its way out is in the pipe too.
        PipedConsole console(input, fds[1]);
        console.clearScreen();
        console.printLine("  BANNER");
        console.locate(10, 5);
        EXPECT_EQ(console.promptedLine("NAZEV SOUBORU"), "mylog");
        console.print("x\x01y");
    }
    ::close(fds[1]);
    char buffer[512];
    const auto count = ::read(fds[0], buffer, sizeof buffer);
    ASSERT_GT(count, 0);
    // The jump from row 2 to row 10 leaves no empty lines in the transcript, and column 5 becomes
    // four leading blanks. The code 1 character shows as a dot, and the last line is ended
    // although nothing printed a line end.
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(count)),
              "  BANNER\n    NAZEV SOUBORU? mylog\nx.y\n");
    ::close(fds[0]);
    ::close(input);
}

// The screen hands the transcript whole runs of a row: a run that wraps past column 80, a text
// that does not fit the rest of its row, and line ends inside a text.
TEST(PipedConsole, TranscriptOfRunsThatWrapAndBreak) {
    const int input = pipeWith("");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    {
        PipedConsole console(input, fds[1]);
        // These are 81 characters: b and c fill columns 79 and 80, and d wraps to the next row.
        console.print(std::string(78, 'a') + "bcd");
        // From column 75 only six places are left for ten characters, so the text moves as a whole
        // to the start of the next row, and the transcript shows it without leading blanks.
        console.locate(3, 75);
        console.print("0123456789");
        // CR and LF each end a line, so the pair after x gives an empty line before y.
        console.print("x\r\ny\rz");
    }
    ::close(fds[1]);
    char buffer[512];
    const auto count = ::read(fds[0], buffer, sizeof buffer);
    ASSERT_GT(count, 0);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(count)),
              std::string(78, 'a') + "bc\nd\n0123456789x\n\ny\nz\n");
    ::close(fds[0]);
    ::close(input);
}

// Bytes on either side of the printable range, at every place in runs of 1 to 20 characters.
TEST(PipedConsole, TranscriptShowsPlaceholdersWhereverTheyStand) {
    // A 0 byte shows as a blank and the other unprintable ones as a dot. Even CR becomes a dot,
    // because at this level it is no longer a line end.
    const std::pair<char, char> cases[] = {{'\0', ' '},   {'\x1f', '.'}, {' ', ' '},
                                           {'~', '~'},    {'\x7f', '.'}, {'\x80', '.'},
                                           {'\xff', '.'}, {'\r', '.'}};
    for (const auto& [byte, shown] : cases) {
        for (std::size_t length = 1; length <= 20; ++length) {
            for (std::size_t at = 0; at < length; ++at) {
                int fds[2];
                // The loops make 8 times 210, or 1680 pipes, so both ends are closed in every
                // round to keep the process from running out of descriptors.
                ASSERT_EQ(::pipe(fds), 0);
                std::string run(length, 'a');
                run[at] = byte;
                {
                    // The transcript is fed directly, since a Screen in front of it would take the
                    // CR as a line end and never pass it on as a character.
                    Transcript transcript(fds[1]);
                    transcript.onPut(1, 1, run);
                }
                ::close(fds[1]);
                char buffer[64];
                const auto count = ::read(fds[0], buffer, sizeof buffer);
                ::close(fds[0]);
                std::string expected(length, 'a');
                expected[at] = shown;
                EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(count)), expected + "\n")
                    << static_cast<int>(static_cast<unsigned char>(byte)) << " at " << at << " of "
                    << length;
            }
        }
    }
}

// printLineAt is locate and printLine in one call: the same screen, cursor and transcript for a
// text that fits, one that reaches column 80 exactly, one too long for the rest of its row,
// texts with line ends, an empty one, one on the last row (which scrolls) and ones holding a
// control or an 8-bit character.
TEST(PipedConsole, PrintLineAtIsLocateAndPrintLine) {
    struct Case {
        int row, column;
        std::string text;
    };
    // Ten characters from column 71 end exactly at column 80; from column 72 they would need
    // column 81. The first two cases print on row 10, where "before" already stands, so they
    // continue an open transcript line.
    const Case cases[] = {
        {10, 15, "konvertuje se qso "},
        {10, 35, "123"},
        {3, 71, "0123456789"},
        {3, 72, "0123456789"},
        {4, 1, std::string(85, 'w')},
        {5, 20, "a\rb"},
        {6, 20, "ab\n"},
        {7, 9, ""},
        {25, 5, "last row"},
        {0, 90, "clamped"},
        {8, 3, "x\x01y"},
        {9, 3, "serial \xe9 and more"},
    };
    const auto transcriptOf = [](const std::function<void(PipedConsole&)>& print, Screen& seen) {
        const int input = pipeWith("");
        int fds[2];
        // EXPECT is used because ASSERT returns without a value, which a lambda returning a string
        // does not allow.
        EXPECT_EQ(::pipe(fds), 0);
        {
            PipedConsole console(input, fds[1]);
            console.locate(10, 1);
            console.print("before");  // the transcript has a line open
            print(console);
            // This text shows in both the screen and the transcript where the call under test left
            // the cursor.
            console.print("after");
            seen = console.screen();
            // The screen copy outlives the console, so it must not keep an observer that belonged
            // to it.
            seen.setObserver(nullptr);
        }
        ::close(fds[1]);
        char buffer[4096];
        const auto count = ::read(fds[0], buffer, sizeof buffer);
        ::close(fds[0]);
        ::close(input);
        // A failed read gives -1, which would turn into a huge length if cast unchecked; it
        // becomes an empty string instead.
        return std::string(buffer, static_cast<std::size_t>(count > 0 ? count : 0));
    };
    for (const Case& c : cases) {
        Screen general;
        Screen inOneCall;
        const std::string expected = transcriptOf(
            [&](PipedConsole& console) {
                console.locate(c.row, c.column);
                console.printLine(c.text);
            },
            general);
        const std::string got = transcriptOf(
            [&](PipedConsole& console) { console.printLineAt(c.row, c.column, c.text); },
            inOneCall);
        EXPECT_EQ(got, expected) << c.row << "," << c.column << " " << c.text;
        EXPECT_EQ(inOneCall.text(), general.text()) << c.text;
        EXPECT_EQ(inOneCall.cursorRow(), general.cursorRow()) << c.text;
        EXPECT_EQ(inOneCall.column(), general.column()) << c.text;
    }
}

TEST(PipedConsole, EndOfInputInsideALineEndsTheRun) {
    // The bytes stop before any Enter, so the input ends while the line is still being typed. The
    // exception must pass out through promptedLine; the half-typed JO70 is never returned as a
    // reply.
    const int input = pipeWith("JO70");
    const int output = ::open("/dev/null", O_WRONLY);
    {
        PipedConsole console(input, output);
        try {
            console.promptedLine("VLASTNI LOKATOR");
            FAIL() << "input has ended";
        } catch (const RunEnded& ended) {
            EXPECT_EQ(ended.outcome(), RunOutcome::InputEnded);
            EXPECT_FALSE(ended.reason().empty());
        }
    }
    ::close(input);
    ::close(output);
}

}  // namespace
}  // namespace vhfedi
