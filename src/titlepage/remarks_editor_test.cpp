// The remarks editor driven key by key: the end of the remarks, the write question, the wrap
// of a full line while typing goes on, and lines that cannot be written.
#include "titlepage/remarks_editor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "support/fake_disk.h"
#include "support/files.h"
#include "support/scripted_console.h"
#include "textfiles/runtime_error.h"
#include "textfiles/text.h"
#include "titlepage/working_file.h"

namespace vhfedi {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

constexpr int kFirstRow = 5;
const std::string kMarker = "[Remarks]\r\n";

// The editor on a fresh working file, typing from column 1 of kFirstRow.
struct EditorRun {
    TempDir dir;
    ScriptedConsole console;
    Channels channels;

    explicit EditorRun(std::string keys, int firstRow = kFirstRow) : console(std::move(keys)) {
        channels.openForOutput(WorkingFile::kName, WorkingFile::kChannel, true);
        console.locate(firstRow, 1);
    }

    // True when the editor ended the remarks itself, false when the keys ran out first.
    bool finishes(std::string_view keptRemarks = {}) {
        try {
            RemarksEditor editor(console, channels);
            editor.begin(keptRemarks);
            editor.keyLoop();
        } catch (const RunEnded& ended) {
            EXPECT_EQ(ended.outcome(), RunOutcome::InputEnded);
            return false;
        }
        EXPECT_EQ(console.keysLeft(), 0u) << "the remarks ended before the last key";
        return true;
    }

    std::string file() {
        channels.closeAll();
        return readFile(WorkingFile::kName);
    }

    // A screen row without its trailing blanks (cells of code 0 count as blanks).
    std::string row(int r) const {
        std::string text = console.screen().rowText(r);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    int rowsHolding(std::string_view text) const {
        int count = 0;
        for (int r = 1; r <= Screen::kRows; ++r) {
            if (console.screen().rowText(r).find(text) != std::string::npos) ++count;
        }
        return count;
    }
};

const std::string kQuestion = "zapsat radek? A/N";

TEST(RemarksEditor, EnterTwiceAtOnceWritesTheMarkerOnly) {
    EditorRun run("\r\r");
    writeFile(WorkingFile::kBackupName, "old\r\n");
    run.channels.openForInput(WorkingFile::kBackupName, WorkingFile::kBackupChannel);
    EXPECT_TRUE(run.finishes());
    EXPECT_FALSE(run.channels.isOpen(WorkingFile::kBackupChannel));
    EXPECT_TRUE(run.channels.isOpen(WorkingFile::kChannel));
    EXPECT_EQ(run.file(), kMarker);
    EXPECT_EQ(run.console.beeps(), 0);
}

TEST(RemarksEditor, TypedLinesAreWrittenExactlyWhicheverKeyAccepts) {
    for (const char* answer : {"A", "a", "\r"}) {
        EditorRun run(std::string("first, line  x\r") + answer + "second\r" + answer + "\r\r");
        EXPECT_TRUE(run.finishes()) << answer;
        EXPECT_EQ(run.file(), kMarker + "first, line  x\r\nsecond\r\n") << answer;
        // Each line stays on its row; the question and the row left by Enter are cleared with
        // cells of code 0.
        EXPECT_EQ(run.row(kFirstRow), "first, line  x");
        EXPECT_EQ(run.row(kFirstRow + 1), "second");
        EXPECT_EQ(run.console.screen().cell(kFirstRow + 2, 1), 0);
        EXPECT_EQ(run.console.screen().cell(kFirstRow + 3, 75), 0);
        EXPECT_EQ(run.rowsHolding(kQuestion), 0);
        EXPECT_EQ(run.console.cursorRow(), kFirstRow + 2);
    }
}

TEST(RemarksEditor, WhatCancelsThePendingEnd) {
    struct Case {
        const char* name;
        std::string keys;
        bool finishes;
        std::string remarks;
    } cases[] = {
        {"backspace on the empty line", "\r\b\r\r", true, ""},
        {"backspace needs two more Enters", "\r\b\r", false, ""},
        {"tab is a one-character key", "\r\t\r", false, ""},
        {"escape is a one-character key", "\r\x1b\r", false, ""},
        {"arrow key does not cancel", std::string("\r\0H\r", 4), true, ""},
        {"printable key starts a line", "\rx\rA\r\r", true, "x\r\n"},
    };
    for (const auto& c : cases) {
        EditorRun run(c.keys);
        EXPECT_EQ(run.finishes(), c.finishes) << c.name;
        EXPECT_EQ(run.file(), kMarker + c.remarks) << c.name;
        if (c.remarks.empty()) {
            // Nothing was typed, so nothing shows.
            EXPECT_EQ(run.console.screen().text(), std::string(Screen::kRows - 1, '\n')) << c.name;
        }
    }
}

// The written lines of a working file's remarks section, without their CR LF.
std::vector<std::string> remarkLines(const std::string& file) {
    std::vector<std::string> lines;
    for (std::size_t at = kMarker.size(); at < file.size();) {
        const auto end = file.find("\r\n", at);
        lines.push_back(file.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// A line that reaches 74 characters wraps without a question, so every key typed on goes into
// the text: nothing the operator types in one go is lost, whatever letters come after the 74th.
TEST(RemarksEditor, TypingOnPastTheEndOfALineKeepsEveryKey) {
    const std::string remark =
        "Sobota vecer slusne podminky smer JN, v nedeli rano dest a vitr, "
        "rotator se na deset minut zasekl.";
    const std::string words = std::string(60, 'a') + " ";
    const std::string lastWord(13, 'b');
    std::string thirtyWords;
    for (int i = 0; i < 30; ++i) thirtyWords += "slovo" + std::to_string(i % 10) + " ";
    struct Case {
        const char* name;
        std::string keys;
        std::vector<std::string> lines;
    } cases[] = {
        {"a remark in one go, wrapped at its last blank",
         remark + "\rA\r\r",
         {"Sobota vecer slusne podminky smer JN, v nedeli rano dest a vitr, rotator ",
          "se na deset minut zasekl."}},
        {"no blank: the 74 characters are one line",
         std::string(80, 'x') + "\rA\r\r",
         {std::string(74, 'x'), std::string(6, 'x')}},
        {"exactly 74, the only blank at 74",
         std::string(73, 'c') + " \r\r",
         {std::string(73, 'c') + " "}},
        {"exactly 74 with blanks, then Enter", words + lastWord + "\rA\r\r", {words, lastWord}},
        {"a and n after the 74th character are text",
         words + lastWord + "anNA na\rA\r\r",
         {words, lastWord + "anNA na"}},
        {"A after 74 characters without a blank starts the next line",
         std::string(74, 'd') + "A\rA\r\r",
         {std::string(74, 'd'), "A"}},
        {"Enter, then N: the line loses its last character", "abcde\rNZ\rA\r\r", {"abcdZ"}},
    };
    for (const auto& c : cases) {
        EditorRun run(c.keys);
        EXPECT_TRUE(run.finishes()) << c.name;
        EXPECT_EQ(remarkLines(run.file()), c.lines) << c.name;
        EXPECT_EQ(run.console.beeps(), 0) << c.name;
    }

    // Thirty words typed without a stop: the lines hold them all, in order, none longer than 74.
    EditorRun run(thirtyWords + "\rA\r\r");
    EXPECT_TRUE(run.finishes());
    const auto lines = remarkLines(run.file());
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 74u) << line;
        joined += line;
    }
    EXPECT_EQ(joined, thirtyWords);
    EXPECT_EQ(lines.size(), 3u);
}

// The screen after a wrap: the written part alone on the typed row, the unfinished word below
// it with the cursor behind it, the rows above as they were, and no question anywhere.
TEST(RemarksEditor, AWrappedLineLeavesTheWrittenPartOnItsRow) {
    const std::string words = std::string(10, 'a') + " " + std::string(49, 'a') + " ";  // 61
    const std::string lastWord(13, 'b');
    struct Case {
        const char* name;
        int firstRow;
        std::string keys;
        int writtenRow;  // where the written part ends up
        std::string written;
        std::string below;
    } cases[] = {
        {"wrap at the last blank", kFirstRow, words + lastWord, kFirstRow, words, lastWord},
        {"typing goes on behind the word", kFirstRow, words + lastWord + "xy", kFirstRow, words,
         lastWord + "xy"},
        {"no blank", kFirstRow, std::string(74, 'd'), kFirstRow, std::string(74, 'd'), ""},
        // On the last row the screen scrolls once, to make room for the row below.
        {"on the last row", Screen::kRows, words + lastWord, Screen::kRows - 1, words, lastWord},
    };
    for (const auto& c : cases) {
        EditorRun run(c.keys, c.firstRow);
        // What the title page left on the two rows above the typed row.
        run.console.locate(c.firstRow - 2, 1);
        run.console.printLine("two rows above");
        run.console.printLine("the row above");
        EXPECT_FALSE(run.finishes()) << c.name;
        EXPECT_EQ(run.row(c.writtenRow - 2), "two rows above") << c.name;
        EXPECT_EQ(run.row(c.writtenRow - 1), "the row above") << c.name;
        EXPECT_EQ(run.row(c.writtenRow), trimRight(c.written)) << c.name;
        EXPECT_EQ(run.row(c.writtenRow + 1), c.below) << c.name;
        EXPECT_EQ(run.console.cursorRow(), c.writtenRow + 1) << c.name;
        EXPECT_EQ(run.console.column(), static_cast<int>(c.below.size()) + 1) << c.name;
        EXPECT_EQ(run.rowsHolding(kQuestion), 0) << c.name;
        EXPECT_EQ(run.console.beeps(), 0) << c.name;
        EXPECT_EQ(run.file(), kMarker + c.written + "\r\n") << c.name;
    }
}

TEST(RemarksEditor, TheWriteQuestionAfterEnter) {
    struct Case {
        const char* name;
        std::string keys;
        std::string row;  // the typed row after the answer
        std::string remarks;
    } cases[] = {
        {"73 characters, Enter: the question", std::string(73, 'q') + "\r", std::string(73, 'q'),
         ""},
        {"answer N: the line loses its last character", "abcde\rN", "abcd", ""},
    };
    for (const auto& c : cases) {
        EditorRun run(c.keys);
        EXPECT_FALSE(run.finishes()) << c.name;
        EXPECT_EQ(run.row(kFirstRow), c.row) << c.name;
        EXPECT_EQ(run.console.beeps(), 0) << c.name;
        EXPECT_EQ(run.file(), kMarker + c.remarks) << c.name;
    }
    // Before the answer the question stands on the second row below the typed line.
    EditorRun run(std::string(73, 'q') + "\r");
    EXPECT_FALSE(run.finishes());
    EXPECT_EQ(run.row(kFirstRow + 1), "");
    EXPECT_EQ(run.row(kFirstRow + 2), kQuestion);
}

TEST(RemarksEditor, OtherAnswerKeysAreIgnoredAndTheQuestionIsNotRepeated) {
    const std::string answers("1\x1b\0Hx\b", 6);
    {
        EditorRun run("abc\r" + answers);
        EXPECT_FALSE(run.finishes());
        EXPECT_EQ(run.rowsHolding(kQuestion), 1);
        EXPECT_EQ(run.file(), kMarker);
    }
    {
        EditorRun run("abc\r" + answers + "A\r\r");
        EXPECT_TRUE(run.finishes());
        EXPECT_EQ(run.file(), kMarker + "abc\r\n");
    }
}

TEST(RemarksEditor, KeysWhileTyping) {
    // Backspace redraws the shortened line; Tab and Escape add nothing; Ctrl+Backspace (127) and
    // Ctrl+Enter (10) are characters of the line, and the echo of 10 ends the row.
    EditorRun run("abc\b\bX\t\x1bY\x7f\ncd\rA\r\r");
    EXPECT_TRUE(run.finishes());
    EXPECT_EQ(run.file(), kMarker + "aXY\x7f\ncd\r\n");
    EXPECT_EQ(run.row(kFirstRow), "aXY\x7f");
    EXPECT_EQ(run.row(kFirstRow + 1), "cd");
}

TEST(RemarksEditor, BackspaceBlanksTheRowBeforeItRedraws) {
    EditorRun run("abcdef\b\b");
    EXPECT_FALSE(run.finishes());
    EXPECT_EQ(run.console.screen().rowText(kFirstRow), "abcd" + std::string(76, ' '));
    EXPECT_EQ(run.console.column(), 5);
}

// The old page's remarks stay, byte for byte, however the editor is left before it writes a
// line; from the first written line on, the typed lines replace them.
TEST(RemarksEditor, KeptRemarksStayUntilALineIsWritten) {
    const std::string kept = "Prvni, druha cast\r\nradek s\nCtrl+Enter\r\nbez konce";
    const std::string keptLines = kept + "\r\n";  // the missing last line end added
    struct Case {
        const char* name;
        std::string keys;
        bool finishes;
        std::string remarks;
    } cases[] = {
        {"Enter twice", "\r\r", true, keptLines},
        {"input ended on a line not written", "abc", false, keptLines},
        {"input ended at the write question", "abc\r", false, keptLines},
        {"a line declined and emptied, then Enter twice", "abc\rN\b\b\r\r", true, keptLines},
        {"a line written, then Enter twice", "nove, jine\nradky\rA\r\r", true,
         "nove, jine\nradky\r\n"},
        {"a line written, then input ended", "nove\rA", false, "nove\r\n"},
        {"a full line wrapped, then input ended", std::string(74, 'w'), false,
         std::string(74, 'w') + "\r\n"},
    };
    for (const auto& c : cases) {
        EditorRun run(c.keys);
        EXPECT_EQ(run.finishes(kept), c.finishes) << c.name;
        EXPECT_EQ(run.file(), kMarker + c.remarks) << c.name;
    }
    // Remarks that end with their line end get none added.
    EditorRun run("\r\r");
    EXPECT_TRUE(run.finishes("eine\r\nzwei\n"));
    EXPECT_EQ(run.file(), kMarker + "eine\r\nzwei\n");
}

// A console whose keys end in a signal, as Ctrl-C while a key is awaited.
class SignalledConsole : public ScriptedConsole {
public:
    using ScriptedConsole::ScriptedConsole;
    void waitForKey() override {
        if (keysLeft() == 0) throw Interrupted(SIGINT);
        ScriptedConsole::waitForKey();
    }
};

TEST(RemarksEditor, KeptRemarksStayWhenASignalEndsTheRun) {
    for (const std::string& keys : {std::string(), std::string("abc\r"), std::string("x\rA")}) {
        TempDir dir;
        SignalledConsole console(keys);
        Channels channels;
        channels.openForOutput(WorkingFile::kName, WorkingFile::kChannel, true);
        RemarksEditor editor(console, channels);
        editor.begin("stara poznamka\r\n");
        EXPECT_THROW(editor.keyLoop(), Interrupted) << keys;
        channels.closeAll();
        EXPECT_EQ(readFile(WorkingFile::kName),
                  kMarker + (keys == "x\rA" ? "x\r\n" : "stara poznamka\r\n"))
            << keys;
    }
}

TEST(RemarksEditor, LinesThatCannotBeWrittenAreDroppedSilently) {
    testing::FakeDisk disk;
    disk.full.insert(WorkingFile::kName);
    ScriptedConsole console;
    Channels channels(disk);
    channels.openForOutput(WorkingFile::kName, WorkingFile::kChannel, true);
    RemarksEditor editor(console, channels);

    // The marker line is still the title page's: its failure goes to the central handler.
    try {
        editor.begin();
        FAIL() << "the marker line cannot be written";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.code(), kDiskFull);
    }

    // From the first key on every failed line is dropped and typing goes on. The full line
    // without a blank leaves the editor although it was not written, so the next full line
    // wraps at its own 74th character.
    const std::string words = std::string(60, 'b') + " ";
    console.type("first\rA" + std::string(74, 'a') + words + std::string(13, 'c') + "last\rA\r\r");
    console.locate(kFirstRow, 1);
    editor.keyLoop();
    EXPECT_EQ(console.keysLeft(), 0u);
    std::string screen = console.screen().text();
    EXPECT_EQ(screen.find(kQuestion), std::string::npos);
    EXPECT_EQ(screen.find("aaaa"), std::string::npos);
    EXPECT_EQ(console.screen().rowText(kFirstRow).substr(0, 5), "first");
    EXPECT_EQ(console.screen().rowText(kFirstRow + 1).substr(0, 61), words);
    EXPECT_EQ(console.screen().rowText(kFirstRow + 2).substr(0, 17), std::string(13, 'c') + "last");
}

}  // namespace
}  // namespace vhfedi
