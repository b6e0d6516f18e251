// The central error handler: its message, the key it waits for, and how the run goes on.
#include "run/recovery.h"

#include <gtest/gtest.h>

#include "support/scripted_console.h"

namespace vhfedi {
namespace {

// The screen's text without its trailing newlines, so that a case lists only the lines printed. On
// a screen of nothing but newlines find_last_not_of gives npos, npos + 1 wraps to 0, and erase
// empties the string.
std::string shown(const Console& console) {
    std::string text = console.screen().text();
    text.erase(text.find_last_not_of('\n') + 1);
    return text;
}

// Held as std::string because the cases join the two messages with +, which string views do not
// offer.
const std::string kMissing(kMissingFileMessage);
const std::string kGeneral(kGeneralErrorMessage);

TEST(Recover, TableOfStagesAndErrors) {
    struct Case {
        const char* why;
        RecoveryStage stage;
        int code;
        // An arrow key is one key of two bytes, the first of them NUL. Its case gives the length
        // 2, since a plain literal would end at the NUL and leave the script empty.
        std::string keys;
        Step next;
        bool errorEnd;
        std::string screen;
        // Tells whether recover read a key: "xy" with 1 left means one was taken, "x" with 1 left
        // means none was.
        std::size_t keysLeft;
    } cases[] = {
        {"missing exchange file, a key tries again", RecoveryStage::EdiRecords, kFileNotFound, "xy",
         Step::EdiRecords, false, kMissing, 1},
        {"missing exchange file, an arrow key tries again", RecoveryStage::EdiRecords,
         kFileNotFound, std::string("\0H", 2), Step::EdiRecords, false, kMissing, 0},
        {"missing exchange file, Escape gives up", RecoveryStage::EdiRecords, kFileNotFound, "\x1b",
         Step::Done, true, kMissing + "\n" + kGeneral, 0},
        {"missing working file restarts the title page without a key", RecoveryStage::TitlePage,
         kFileNotFound, "x", Step::NewTitlePage, false, kMissing, 1},
        {"missing file in the remarks", RecoveryStage::Remarks, kFileNotFound, "x", Step::Done,
         true, kGeneral, 1},
        {"missing working file at the EDI header", RecoveryStage::EdiHeader, kFileNotFound, "x",
         Step::Done, true, kGeneral, 1},
        {"full disk in the records", RecoveryStage::EdiRecords, kDiskFull, "x", Step::Done, true,
         kGeneral, 1},
        {"short working file in the title page", RecoveryStage::TitlePage, kInputPastEnd, "x",
         Step::Done, true, kGeneral, 1},
    };
    for (const auto& c : cases) {
        ScriptedConsole console(c.keys);
        const Recovery r = recover(console, c.stage, RuntimeError(c.code));
        EXPECT_EQ(r.next, c.next) << c.why;
        EXPECT_EQ(r.errorEnd, c.errorEnd) << c.why;
        EXPECT_EQ(shown(console), c.screen) << c.why;
        EXPECT_EQ(console.keysLeft(), c.keysLeft) << c.why;
        // Each message ends its line, so whatever the run prints next starts at the left edge.
        EXPECT_EQ(console.column(), 1) << c.why;
    }
}

// The script holds no keys, so the wait for one raises RunEnded, and recover lets it through to
// the caller. The message must already stand below the earlier line by then, because it is printed
// before the wait.
TEST(Recover, MessageAtTheCursorAndEndOfInputWhileWaiting) {
    ScriptedConsole console;
    console.print("TITULNI LIST");
    console.endLine();
    EXPECT_THROW(recover(console, RecoveryStage::EdiRecords, RuntimeError(kFileNotFound)),
                 RunEnded);
    EXPECT_EQ(shown(console), "TITULNI LIST\n" + kMissing);
}

}  // namespace
}  // namespace vhfedi
