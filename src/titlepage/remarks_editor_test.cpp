// The remarks editor driven key by key: the end of the remarks, the write question, the wrap
// of a full line, the keep-editing cuts and lines that cannot be written.
#include "titlepage/remarks_editor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "console/scripted_console.h"
#include "support/files.h"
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

    explicit EditorRun(std::string keys) : console(std::move(keys)) {
        channels.openForOutput(WorkingFile::kName, WorkingFile::kChannel, true);
        console.locate(kFirstRow, 1);
    }

    // True when the editor ended the remarks itself, false when the keys ran out first.
    bool finishes() {
        try {
            RemarksEditor editor(console, channels);
            editor.begin();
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

TEST(RemarksEditor, The74thCharacterRingsAndAsksAtOnce) {
    {
        EditorRun run(std::string(73, 'q') + "\r");
        EXPECT_FALSE(run.finishes());
        EXPECT_EQ(run.console.beeps(), 0);
        EXPECT_EQ(run.row(kFirstRow), std::string(73, 'q'));
        EXPECT_EQ(run.row(kFirstRow + 1), "");
        EXPECT_EQ(run.row(kFirstRow + 2), kQuestion);
    }
    {
        EditorRun run(std::string(74, 'q'));
        EXPECT_FALSE(run.finishes());
        EXPECT_EQ(run.console.beeps(), 1);
        EXPECT_EQ(run.row(kFirstRow), std::string(74, 'q'));
        EXPECT_EQ(run.row(kFirstRow + 1), kQuestion);
        EXPECT_EQ(run.file(), kMarker);
    }
}

TEST(RemarksEditor, FullLinesAreWrappedOrCutByTheAnswer) {
    const std::string words = std::string(10, 'a') + " " + std::string(49, 'a') + " ";  // 61
    const std::string lastWord(13, 'b');
    const std::string withBlanks = words + lastWord;  // 74, last blank at position 61
    struct Case {
        const char* name;
        std::string keys;
        std::string remarks;
        std::string firstRow;   // right after the answer
        std::string secondRow;  // right after the answer
    } cases[] = {
        {"wrap at the last blank", withBlanks + "A", words + "\r\n", words, lastWord},
        {"only blank at position 74", std::string(73, 'c') + " A", std::string(73, 'c') + " \r\n",
         std::string(73, 'c'), ""},
        {"no blank, kept editing", std::string(74, 'd') + "N", "", std::string(67, 'd'), ""},
        {"only blank at position 74, kept editing", std::string(73, 'c') + " N", "",
         std::string(67, 'c'), ""},
        {"blanks, kept editing", withBlanks + "N", "", words, ""},
        {"five characters, kept editing", "abcde\rN", "", "abcd", ""},
    };
    for (const auto& c : cases) {
        EditorRun run(c.keys);
        EXPECT_FALSE(run.finishes()) << c.name;
        EXPECT_EQ(run.console.beeps(), c.keys.size() > 70 ? 1 : 0) << c.name;
        EXPECT_EQ(run.row(kFirstRow), trimRight(c.firstRow)) << c.name;
        EXPECT_EQ(run.row(kFirstRow + 1), c.secondRow) << c.name;
        EXPECT_EQ(run.rowsHolding(kQuestion), 0) << c.name;
        EXPECT_EQ(run.file(), kMarker + c.remarks) << c.name;
    }
}

TEST(RemarksEditor, TypingGoesOnFromWhatAFullLineLeft) {
    const std::string words = std::string(60, 'a') + " ";
    const std::string lastWord(13, 'b');
    struct Case {
        const char* name;
        std::string keys;
        std::string remarks;
    } cases[] = {
        {"wrapped word goes on", words + lastWord + "Axy\rA\r\r",
         words + "\r\n" + lastWord + "xy\r\n"},
        {"line cut at its blank", words + lastWord + "NZ\rA\r\r", words + "Z\r\n"},
        {"line cut to 67", std::string(74, 'd') + "NZ\rA\r\r", std::string(67, 'd') + "Z\r\n"},
        {"line lost its last character", "abcde\rNZ\rA\r\r", "abcdZ\r\n"},
        {"only blank at 74 leaves an empty line", std::string(73, 'c') + " A\r\r",
         std::string(73, 'c') + " \r\n"},
    };
    for (const auto& c : cases) {
        EditorRun run(c.keys);
        EXPECT_TRUE(run.finishes()) << c.name;
        EXPECT_EQ(run.file(), kMarker + c.remarks) << c.name;
    }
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

TEST(RemarksEditor, LinesThatCannotBeWrittenAreDroppedSilently) {
    TempDir dir;
    ASSERT_EQ(::symlink("/dev/full", WorkingFile::kName), 0);
    ScriptedConsole console;
    Channels channels;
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
    // asks at its own 74th character and wraps.
    const std::string words = std::string(60, 'b') + " ";
    console.type("first\rA" + std::string(74, 'a') + "A" + words + std::string(13, 'c') + "A" +
                 "last\rA\r\r");
    console.locate(kFirstRow, 1);
    editor.keyLoop();
    EXPECT_EQ(console.keysLeft(), 0u);
    EXPECT_EQ(console.beeps(), 2);
    std::string screen = console.screen().text();
    EXPECT_EQ(screen.find(kQuestion), std::string::npos);
    EXPECT_EQ(screen.find("aaaa"), std::string::npos);
    EXPECT_EQ(console.screen().rowText(kFirstRow).substr(0, 5), "first");
    EXPECT_EQ(console.screen().rowText(kFirstRow + 1).substr(0, 61), words);
    EXPECT_EQ(console.screen().rowText(kFirstRow + 2).substr(0, 17), std::string(13, 'c') + "last");
}

}  // namespace
}  // namespace vhfedi
