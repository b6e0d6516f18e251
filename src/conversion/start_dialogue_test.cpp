// The start dialogue: the replies it takes (the own locator until it is valid), the yes/no keys
// and the screens.
#include "conversion/start_dialogue.h"

#include <gtest/gtest.h>

#include "support/scripted_console.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {
namespace {

// Feeds the dialogue typed keys from a script and checks what comes out: the answers, the base
// name cut from a reply, and the screen left standing at each question. A script long enough for
// the whole dialogue returns StartAnswers and must be used up; one that stops short ends the run
// with RunEnded, which the screen test uses to halt at the question it wants to see.
TEST(StartDialogue, RepliesAndAnswers) {
    struct Case {
        const char* name;
        // A typed reply ends with \r, while each yes/no question takes a single key. In the first
        // row JO70A is too short, S lies past the field letter R and Y past the sub-square letter
        // X, so the fourth locator is the one kept; A and a then both mean yes.
        std::string keys;
        const char* baseName;
        const char* ownLocator;
        bool yes;  // both questions answered yes
        double longitude;
        // JO70AB has its centre at 50 + 1.5 / 24: sub-squares are 1/24 degree high and B is the
        // second.
        double latitude;
    } cases[] = {
        {"the locator is asked for until it is valid", "mylog\rJO70A\rSO70AA\rJO70AY\rjo70aa\rAa",
         "mylog", "JO70AA", true, 14.0 + 1.0 / 24, 50.0 + 1.0 / 48},
        {"a longer locator is asked again; the name as typed",
         "  My Log \rJO70ab12\rJO70AB1\r  jo70ab \rNN", "My Log", "JO70AB", false, 14.0 + 1.0 / 24,
         50.0 + 1.5 / 24},
        // Every key but A means no.
        {"N", "log\rJO70AA\rNN", "log", "JO70AA", false, 14.0 + 1.0 / 24, 50.0 + 1.0 / 48},
        {"other letters", "log\rJO70AA\rxy", "log", "JO70AA", false, 14.0 + 1.0 / 24,
         50.0 + 1.0 / 48},
        {"Enter", "log\rJO70AA\r\r\r", "log", "JO70AA", false, 14.0 + 1.0 / 24, 50.0 + 1.0 / 48},
        {"Escape", "log\rJO70AA\r\x1b\x1b", "log", "JO70AA", false, 14.0 + 1.0 / 24,
         50.0 + 1.0 / 48},
        {"keys without a character", "log\rJO70AA\r" + std::string("\0H\0P", 4), "log", "JO70AA",
         false, 14.0 + 1.0 / 24, 50.0 + 1.0 / 48},
    };
    for (const Case& c : cases) {
        ScriptedConsole console(c.keys);
        // Runs on the default disk. Were log.adi there without log.dat, checkDistances would be
        // true unasked and one key would stay unread.
        const StartAnswers run = runStartDialogue(console);
        EXPECT_EQ(run.baseName, c.baseName) << c.name;
        EXPECT_EQ(run.ownLocator, c.ownLocator) << c.name;
        EXPECT_EQ(run.checkDistances, c.yes) << c.name;
        EXPECT_EQ(run.processDupes, c.yes) << c.name;
        EXPECT_NEAR(run.ownPoint.longitude, c.longitude, 1e-12) << c.name;
        EXPECT_NEAR(run.ownPoint.latitude, c.latitude, 1e-12) << c.name;
        // A key left over would mean that a question was skipped or a locator accepted too early.
        EXPECT_EQ(console.keysLeft(), 0u) << c.name;
    }
}

TEST(StartDialogue, ReplyEndingInDatNamesTheLog) {
    struct Case {
        const char* reply;
        const char* baseName;
    } cases[] = {
        {"cerven.dat", "cerven"},
        {"cerven.DAT", "cerven"},
        {"cerven.dAt", "cerven"},
        {"a.dat.dat", "a.dat"},
        {".dat", ""},
        {"logs/pd.dat", "logs/pd"},
        {"cerven", "cerven"},
        {"cervendat", "cervendat"},
        {"cerven.data", "cerven.data"},
        {"dat", "dat"},
        {"cerven.da", "cerven.da"},
        {"cerven.dat.", "cerven.dat."},
    };
    for (const Case& c : cases) EXPECT_EQ(baseNameOf(c.reply), c.baseName) << c.reply;
    // The reply is taken as an item first: its blanks and quotes go before the test.
    ScriptedConsole console("  \"cerven.Dat\" \rJO70AA\rNN");
    EXPECT_EQ(runStartDialogue(console).baseName, "cerven");
}

// The script ends at a question, so its screen is the one left to look at.
TEST(StartDialogue, QuestionScreens) {
    const std::string banner =
        "           PROGRAM PRO PREVOD DAT Z FORMATU N6TR DO FORMATU EUROPEAN VHF A EDI  ";
    const std::string version = "                           VERZE 2.0" + std::string(44, ' ');
    struct Case {
        const char* keys;
        std::string row10;
        // A prompt leaves the cursor behind its "? ": 4 blanks, the 13 characters of the name and
        // those 2 end at column 19, so it waits at 20. The yes/no questions are printed as whole
        // lines, which moves it to row 11, column 1.
        int cursorRow;
        int cursorColumn;
    } cases[] = {
        {"", "    NAZEV SOUBORU? ", 10, 20},
        {"log\r", "    VLASTNI LOKATOR? ", 10, 22},
        {"log\rJO70AA\r", "    KONTROLOVAT VZDALENOSTI? (Ano/Ne)", 11, 1},
        {"log\rJO70AA\rA", "    ZPRACOVAT DUPE-LOG? (Ano/Ne)", 11, 1},
    };
    for (const Case& c : cases) {
        ScriptedConsole console(c.keys);
        EXPECT_THROW(runStartDialogue(console), RunEnded);
        const Screen& screen = console.screen();
        EXPECT_EQ(screen.rowText(1), banner) << c.keys;
        EXPECT_EQ(screen.rowText(2), version) << c.keys;
        const std::string row10 = c.row10 + std::string(80 - c.row10.size(), ' ');
        EXPECT_EQ(screen.rowText(10), row10) << c.keys;
        EXPECT_EQ(screen.cursorRow(), c.cursorRow) << c.keys;
        EXPECT_EQ(screen.column(), c.cursorColumn) << c.keys;
    }
}

}  // namespace
}  // namespace vhfedi
