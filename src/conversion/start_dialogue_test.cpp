// The start dialogue: the own locator's tests, the yes/no keys and the screens.
#include "conversion/start_dialogue.h"

#include <gtest/gtest.h>

#include "console/scripted_console.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {
namespace {

TEST(IsValidOwnLocator, FieldSquareAndSubSquareRanges) {
    struct Case {
        const char* reply;
        bool valid;
    } cases[] = {
        {"JO70AA", true},  {"AA00AA", true},  {"RR99XX", true},  {"JO70AA12", true},
        {"JO70A", false},  {"", false},       {"SO70AA", false}, {"JS70AA", false},
        {"JO70AY", false}, {"JO70YA", false}, {"JOA0AA", false}, {"JO7AAA", false},
        {"jo70aa", false},  // the reply is upper-cased before the test
        {"J070AA", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isValidOwnLocator(c.reply), c.valid) << c.reply;
}

TEST(StartDialogue, AsksForTheLocatorUntilItIsValid) {
    ScriptedConsole console("mylog\rJO70A\rSO70AA\rJO70AY\rjo70aa\rAa");
    const StartAnswers run = runStartDialogue(console);
    EXPECT_EQ(run.baseName, "mylog");
    EXPECT_EQ(run.ownLocator, "JO70AA");
    EXPECT_TRUE(run.checkDistances);
    EXPECT_TRUE(run.processDupes);
    EXPECT_NEAR(run.ownPoint.longitude, 14.0 + 1.0 / 24, 1e-12);
    EXPECT_NEAR(run.ownPoint.latitude, 50.0 + 1.0 / 48, 1e-12);
    EXPECT_EQ(console.keysLeft(), 0u);
}

TEST(StartDialogue, KeepsCharactersAfterTheSixthAndTheNameAsTyped) {
    ScriptedConsole console("  My Log \rJO70ab12\rNN");
    const StartAnswers run = runStartDialogue(console);
    EXPECT_EQ(run.baseName, "My Log");
    EXPECT_EQ(run.ownLocator, "JO70AB12");
    EXPECT_NEAR(run.ownPoint.latitude, 50.0 + 1.5 / 24, 1e-12);
}

TEST(StartDialogue, EveryKeyButAMeansNo) {
    const std::string answers[] = {"NN", "xy", "\r\r", "\x1b\x1b", std::string("\0H\0P", 4)};
    for (const std::string& keys : answers) {
        ScriptedConsole console("log\rJO70AA\r" + keys);
        const StartAnswers run = runStartDialogue(console);
        EXPECT_FALSE(run.checkDistances);
        EXPECT_FALSE(run.processDupes);
        EXPECT_EQ(console.keysLeft(), 0u);
    }
}

TEST(StartDialogue, QuestionScreens) {
    // The script ends at the second question, so its screen is the one left to look at.
    ScriptedConsole console("log\rJO70AA\rA");
    EXPECT_THROW(runStartDialogue(console), RunEnded);
    const Screen& screen = console.screen();
    EXPECT_EQ(screen.rowText(1),
              "           PROGRAM PRO PREVOD DAT Z FORMATU N6TR DO FORMATU EUROPEAN VHF A EDI  ");
    EXPECT_EQ(screen.rowText(2), "                           VERZE 2.0" + std::string(44, ' '));
    EXPECT_EQ(screen.rowText(10), "    ZPRACOVAT DUPE-LOG? (Ano/Ne)" + std::string(48, ' '));
    EXPECT_EQ(screen.cursorRow(), 11);
}

TEST(StartDialogue, PromptsStandAtRowTenColumnFive) {
    ScriptedConsole console("log\r");
    EXPECT_THROW(runStartDialogue(console), RunEnded);
    EXPECT_EQ(console.screen().rowText(10).substr(0, 21), "    VLASTNI LOKATOR? ");
}

}  // namespace
}  // namespace vhfedi
