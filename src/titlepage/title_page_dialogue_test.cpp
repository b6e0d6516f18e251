// The title page stage on the scripted console in a fresh folder: first use, new and edit mode,
// the refusals, the confirmation listing and keys, and the values that hold commas.
#include "titlepage/title_page_dialogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "run/run_loop.h"
#include "support/fake_disk.h"
#include "support/files.h"
#include "support/scripted_console.h"
#include "support/title_listing.h"
#include "textfiles/runtime_error.h"
#include "textfiles/text.h"
#include "titlepage/working_file.h"

namespace vhfedi {
namespace {

using testing::dataFile;
using testing::listingRows;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

const std::string kMissingFile = "soubor neni k dispozici, nebo byl zadan nespravny nazev.";
const std::string kQuestion = "JE ZAPIS SPRAVNY? (A/N)";

// The title page stage, taken by the run loop with its central handler, then the remarks editor
// on its own, so that the screen is left as the editor leaves it.
struct StageRun {
    ScriptedConsole console;
    Channels channels;
    Run stages{console, channels};

    explicit StageRun(std::string keys, Disk& disk = systemDisk())
        : console(std::move(keys)), channels(disk) {}

    // Completed when the remarks were finished, otherwise how the run ended. Every file is
    // closed afterwards, as the caller does at the end of a run.
    RunOutcome run() {
        RunOutcome outcome = RunOutcome::Completed;
        try {
            runSteps(stages, Step::TitlePage, Step::Remarks);
            stages.remarks.keyLoop();
        } catch (const RunEnded& ended) {
            outcome = ended.outcome();
        }
        channels.closeAll();
        return outcome;
    }

    // The screen rows without their trailing blanks, counted from 1 (element 0 is unused).
    std::vector<std::string> rows() const {
        std::vector<std::string> all(1);
        for (int r = 1; r <= Screen::kRows; ++r)
            all.push_back(trimRight(console.screen().rowText(r)));
        return all;
    }

    // The last row that starts with the text, 0 when none does.
    int lastRowStarting(std::string_view text) const {
        const auto all = rows();
        for (int r = Screen::kRows; r >= 1; --r) {
            if (all[static_cast<std::size_t>(r)].starts_with(text)) return r;
        }
        return 0;
    }
};

std::string confirmed(std::string_view reply) {
    return std::string(reply) + "\ra";
}

// A value for every field that fits its rules ("f10 ok" has the six characters of a band).
std::string fillerReply(int field) {
    switch (titleField(field).form) {
        case ValueForm::Date:
            return "2024070" + std::to_string(field + 4);
        case ValueForm::Locator:
            return "jo70aa";
        case ValueForm::Number:
            return std::to_string(field);
        case ValueForm::Free:
            break;
    }
    return "f" + std::to_string(field) + " ok";
}

std::string fillerShown(int field) {
    return titleField(field).upperCase ? upper(fillerReply(field)) : fillerReply(field);
}

// Keys that confirm a filler value for fields 1 to field - 1 on a first use.
std::string fillersBefore(int field) {
    std::string keys;
    for (int k = 1; k < field; ++k) keys += confirmed(fillerReply(k));
    return keys;
}

std::string fillerLines(int count) {
    std::string lines;
    for (int k = 1; k <= count; ++k) lines += fillerShown(k) + "\r\n";
    return lines;
}

// The first lines of a text with CR LF line ends, line ends included.
std::string firstLines(const std::string& text, int count) {
    std::size_t end = 0;
    for (int i = 0; i < count; ++i) end = text.find("\r\n", end) + 2;
    return text.substr(0, end);
}

// What the operator types to make the 48 value lines of the complete working file: values with
// commas typed plainly, one value inside quotes for its leading blanks, lower case where the
// field upper-cases.
const std::vector<std::string> kCompleteReplies = {
    "Polni den mladeze",
    "20240706",
    "20240707",
    "ok1abc/p",
    "jo70aa",
    "",
    "Snezka, 1603 m",
    "\"  pod vrcholem\"",
    "single",
    "1,3 GHz",
    "ok1kzz",
    "Jan Novak",
    "ok1abc",
    "Hlavni 12, Praha 4",
    "",
    "110 00",
    "Praha",
    "czech republic",
    "+420 123 456 789",
    "ok0pbb",
    "ok1abc@example.cz",
    "ok1xyz ok1qrs",
    "",
    "FT-817 + PA",
    "25",
    "FT-817",
    "2x 23el. yagi",
    "12",
    "1603",
    "123",
    "",
    "45678",
    "38",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "7",
    "",
    "",
    "",
    "45678",
    "dl0abc",
    "jn59ab",
    "612",
};

TEST(TitlePageDialogue, FirstUseWithoutWorkingFileStartsAtFieldOne) {
    TempDir dir;
    writeFile(WorkingFile::kBackupName, "kept from an earlier run\r\n");
    StageRun run("");
    EXPECT_EQ(run.run(), RunOutcome::InputEnded);
    const auto rows = run.rows();
    EXPECT_EQ(rows[1], kMissingFile);
    EXPECT_EQ(rows[2], "[REG1TEST;1]");
    EXPECT_EQ(rows[3], "NAZEV ZAVODU?");
    EXPECT_EQ(run.console.screen().rowText(3).substr(0, 14), "NAZEV ZAVODU? ");
    EXPECT_EQ(rows[4], "");
    EXPECT_EQ(run.stages.recoveryStage, RecoveryStage::TitlePage);
    EXPECT_EQ(run.console.cursorShape(), std::make_pair(10, 12));
    EXPECT_EQ(readFile(WorkingFile::kName), "");
    EXPECT_EQ(readFile(WorkingFile::kBackupName), "kept from an earlier run\r\n");
}

TEST(TitlePageDialogue, NewTitlePageWritesEveryConfirmedValueOnItsLine) {
    TempDir dir;
    std::string keys;
    for (const auto& reply : kCompleteReplies) keys += confirmed(reply);
    StageRun run(keys + "\r\r");
    EXPECT_EQ(run.run(), RunOutcome::Completed);
    EXPECT_EQ(run.console.keysLeft(), 0u);
    EXPECT_FALSE(std::filesystem::exists(WorkingFile::kBackupName));

    const std::string complete = dataFile("titlepage/complete.dat");
    EXPECT_EQ(readFile(WorkingFile::kName),
              firstLines(complete, kTitleValueCount) + "[Remarks]\r\n");

    // The values in memory, and the same values read back item by item as the EDI header does.
    EXPECT_EQ(run.stages.titlePage.value(4), "OK1ABC/P");
    EXPECT_EQ(run.stages.titlePage.value(7), "Snezka, 1603 m");
    EXPECT_EQ(run.stages.titlePage.value(8), "  pod vrcholem");
    EXPECT_EQ(run.stages.titlePage.value(10), "1,3 GHz");
    EXPECT_EQ(run.stages.titlePage.value(14), "Hlavni 12, Praha 4");
    EXPECT_EQ(run.stages.titlePage.value(30), "123");
    EXPECT_EQ(run.stages.titlePage.value(49), "");
    Channels reader;
    reader.openForInput(WorkingFile::kName, WorkingFile::kChannel);
    for (int field = 1; field <= kTitleValueCount; ++field) {
        EXPECT_EQ(reader.readItem(WorkingFile::kChannel), run.stages.titlePage.value(field))
            << field;
    }
    EXPECT_EQ(reader.readItem(WorkingFile::kChannel), "[Remarks]");

    // Field 49 shows its prompt and ends its row; the remarks follow below it.
    const int prompt = run.lastRowStarting("POZNAMKY K ZAVODU");
    ASSERT_GT(prompt, 0);
    EXPECT_EQ(run.rows()[static_cast<std::size_t>(prompt)], titleField(49).prompt);
    EXPECT_EQ(run.console.cursorRow(), prompt + 1);
}

TEST(TitlePageDialogue, EditModeConfirmsEveryOldValueAndReproducesItsLines) {
    TempDir dir;
    const std::string complete = dataFile("titlepage/complete.dat");
    writeFile(WorkingFile::kName, complete);
    std::string keys = "a";
    for (int field = 1; field <= kTitleValueCount; ++field) keys += "a";
    StageRun run(keys + "\r\r");
    EXPECT_EQ(run.run(), RunOutcome::Completed);
    EXPECT_EQ(run.console.keysLeft(), 0u);

    // Enter twice at the remarks keeps the old ones: the working file comes back whole.
    EXPECT_EQ(readFile(WorkingFile::kName), complete);
    // The backup is a true copy: the remark with commas stays one line, quoted values stay quoted.
    EXPECT_EQ(readFile(WorkingFile::kBackupName), complete);
    EXPECT_EQ(run.stages.titlePage.value(7), "Snezka, 1603 m");
    EXPECT_EQ(run.stages.titlePage.value(8), "  pod vrcholem");
    EXPECT_EQ(run.stages.titlePage.value(10), "1,3 GHz");
    EXPECT_EQ(run.stages.titlePage.value(14), "Hlavni 12, Praha 4");
    EXPECT_EQ(run.stages.titlePage.value(15), "");
    EXPECT_EQ(run.stages.titlePage.value(16), "110 00");
    EXPECT_EQ(run.stages.titlePage.value(48), "612");
}

// At the remarks, edit mode tells whether the old remarks stay, and shows them below its four
// lines; an old page without remarks gets the four lines of a page typed anew.
TEST(TitlePageDialogue, EditModeShowsTheOldRemarks) {
    const std::string complete = dataFile("titlepage/complete.dat");
    const std::string noRemarks = firstLines(complete, kTitleValueCount) + "[Remarks]\r\n";
    struct Case {
        const char* why;
        std::string old;
        std::string third;
        std::vector<std::string> shown;
    } cases[] = {
        {"remarks",
         complete,
         "Dosavadni poznamky ponecha 2x <ENTER>, novy text je nahradi:",
         {"Zavod probehl bez problemu, x, y", "druhy radek"}},
        {"a remark with a Ctrl+Enter, no last line end",
         noRemarks + "jedna\ndva, tri",
         "Dosavadni poznamky ponecha 2x <ENTER>, novy text je nahradi:",
         {"jedna", "dva, tri"}},
        {"no remarks", noRemarks, "Tuto cast musite zapsat celou znovu.", {}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFile(WorkingFile::kName, c.old);
        StageRun run("a" + std::string(kTitleValueCount, 'a'));
        EXPECT_EQ(run.run(), RunOutcome::InputEnded) << c.why;
        const int prompt = run.lastRowStarting("POZNAMKY K ZAVODU");
        ASSERT_GT(prompt, 0) << c.why;
        const auto rows = run.rows();
        const auto at = [&](int offset) { return rows[static_cast<std::size_t>(prompt + offset)]; };
        EXPECT_EQ(at(0), titleField(49).prompt) << c.why;
        EXPECT_EQ(at(1), "OPRAVY ZAKLADNICH UDAJU TITULNI STRANY USPESNE UKONCENY.") << c.why;
        EXPECT_EQ(at(2), "Nyni nasleduje zapis poznamek a doplnku k deniku.") << c.why;
        EXPECT_EQ(at(3), c.third) << c.why;
        EXPECT_EQ(at(4), "Ukoncete 2x <ENTER>") << c.why;
        const int shown = static_cast<int>(c.shown.size());
        for (int i = 0; i < shown; ++i) EXPECT_EQ(at(5 + i), c.shown[i]) << c.why;
        EXPECT_EQ(at(5 + shown), "") << c.why;
        EXPECT_EQ(run.console.cursorRow(), prompt + 5 + shown) << c.why;
        // The input ended before a remark line was written: the old remarks stay.
        const std::string working = readFile(WorkingFile::kName);
        EXPECT_EQ(working, c.old + (c.old.ends_with("\r\n") ? "" : "\r\n")) << c.why;
    }
}

TEST(TitlePageDialogue, EditModeShowsTheOldValueWholeForConfirmation) {
    TempDir dir;
    writeFile(WorkingFile::kName, dataFile("titlepage/complete.dat"));
    StageRun run("a" + std::string(9, 'a'));
    EXPECT_EQ(run.run(), RunOutcome::InputEnded);
    const auto rows = run.rows();
    // Fields 1 to 10, two empty rows and the question.
    EXPECT_EQ(rows[7], "SOUTEZNI QTH (NAZEV, KOTA,pripadne MESTO :  Snezka, 1603 m");
    EXPECT_EQ(rows[8], "DALSI UDAJE O SOUTEZNIM QTH : " + std::string(14, ' ') + "  pod vrcholem");
    EXPECT_EQ(rows[10], "PASMO (dle tabulky, cely udaj) : " + std::string(11, ' ') + "1,3 GHz");
    EXPECT_EQ(rows[11], "");
    EXPECT_EQ(rows[12], "");
    EXPECT_EQ(rows[13], kQuestion);
}

TEST(TitlePageDialogue, EditQuestionOnlyAEntersEditMode) {
    TempDir dir;
    writeFile(WorkingFile::kName, dataFile("titlepage/complete.dat"));
    {
        StageRun run("");
        EXPECT_EQ(run.run(), RunOutcome::InputEnded);
        EXPECT_EQ(run.rows()[1], "Chcete upravit obsah titulni strany? (A/N)");
    }
    StageRun run("n");
    EXPECT_EQ(run.run(), RunOutcome::InputEnded);
    const auto rows = run.rows();
    EXPECT_EQ(rows[1], "[REG1TEST;1]");
    EXPECT_EQ(rows[2], "NAZEV ZAVODU?");
    EXPECT_EQ(readFile(WorkingFile::kName), "");
}

TEST(TitlePageDialogue, EditModeReplacesRefusedOldValues) {
    TempDir dir;
    const std::string partial = dataFile("titlepage/partial.dat");
    writeFile(WorkingFile::kName, partial);
    {
        // The old value with a tab is shown, refused, and the operator types a replacement.
        StageRun run("aa");
        EXPECT_EQ(run.run(), RunOutcome::InputEnded);
        const int message = run.lastRowStarting("byl zadan nepovoleny znak!");
        ASSERT_GT(message, 1);
        const auto rows = run.rows();
        EXPECT_EQ(rows[static_cast<std::size_t>(message - 1)],
                  "DATUM PRVNIHO DNE (YYYYMMDD)" + std::string(16, ' ') + "2024\t0601");
        EXPECT_EQ(rows[static_cast<std::size_t>(message + 1)], "DATUM PRVNIHO DNE (YYYYMMDD)?");
    }
    writeFile(WorkingFile::kName, partial);
    // A refusal at the confirmation also lets the operator type; the old value of 80
    // characters passes as it is.
    StageRun run("a" + std::string("n") + confirmed("Novy zavod") + confirmed("20240601") +
                 std::string(17, 'a'));
    EXPECT_EQ(run.run(), RunOutcome::InputEnded);
    EXPECT_EQ(readFile(WorkingFile::kName),
              "Novy zavod\r\n20240601\r\n" +
                  firstLines(partial, 19).substr(firstLines(partial, 2).size()));
    EXPECT_EQ(run.stages.titlePage.value(3).size(), 80u);
}

TEST(TitlePageDialogue, EditModeStartsAgainInNewModeWhenTheBackupRunsOut) {
    TempDir dir;
    const std::string partial = dataFile("titlepage/partial.dat");
    writeFile(WorkingFile::kName, partial);
    StageRun run("aa" + confirmed("20240601") + std::string(18, 'a'));
    EXPECT_EQ(run.run(), RunOutcome::InputEnded);
    const auto rows = run.rows();
    EXPECT_EQ(rows[1], "vychozi soubor neni k dispozici, nebo neni kompletni.");
    EXPECT_EQ(rows[2], "Musite vypsat novy.");
    EXPECT_EQ(rows[3], "[REG1TEST;1]");
    EXPECT_EQ(rows[4], "NAZEV ZAVODU?");
    EXPECT_EQ(readFile(WorkingFile::kName), "");
    EXPECT_EQ(readFile(WorkingFile::kBackupName), partial);
    EXPECT_EQ(run.stages.recoveryStage, RecoveryStage::TitlePage);
}

TEST(TitlePageDialogue, TypedValueRules) {
    const std::string tooLong = "zapis je prilis dlouhy";
    const std::string tooShort = "neuplny nebo nespravny udaj";
    const std::string forbidden = "byl zadan nepovoleny znak!";
    struct Case {
        int field;
        std::string reply;
        std::string message;  // empty: accepted
        std::string line;     // the working file line of an accepted value
    } cases[] = {
        {1, std::string(75, 'x'), "", std::string(75, 'x')},
        {1, std::string(76, 'x'), tooLong, ""},
        {4, std::string(75, 'k'), "", std::string(75, 'K')},
        {4, std::string(76, 'k'), tooLong, ""},
        {4, "abc/p 2", "", "ABC/P 2"},
        {1, "abc/p 2", "", "abc/p 2"},
        {10, "50MHz", tooShort, ""},
        {10, "50 MHz", "", "50 MHz"},
        {10, "  1,3 GHz  ", "", "\"1,3 GHz\""},
        {2, "", "", ""},
        {1, "a\tb", forbidden, ""},
        {1, "a\x7f", forbidden, ""},
        {1, "caf\xe9", forbidden, ""},
        {1, "\x1f", forbidden, ""},
        {1, "a\fb", "", "a\fb"},
        {1, "say \"hi\"", "", "say \"hi\""},
        {1, "\"  lead\"", "", "\"  lead\""},
        {1, "\"trail  \"", "", "\"trail  \""},
        // Values that no line could give back whole.
        {1, "a\nb", forbidden, ""},
        {1, "\"\"x\"", forbidden, ""},
        {1, "\"a, \"b\"", forbidden, ""},
        // Dates: empty, or a real day as YYYYMMDD.
        {2, "20240706", "", "20240706"},
        {3, "20240229", "", "20240229"},
        {2, "20000229", "", "20000229"},
        {2, "19000101", "", "19000101"},
        {3, "20991231", "", "20991231"},
        {2, "7.9.2024", tooShort, ""},
        {2, "2024-07-06", tooShort, ""},
        {3, "20240230", tooShort, ""},
        {2, "20230229", tooShort, ""},
        {2, "19000229", tooShort, ""},
        {2, "20240431", tooShort, ""},
        {2, "18991231", tooShort, ""},
        {3, "21000101", tooShort, ""},
        {2, "20241301", tooShort, ""},
        {2, "20240700", tooShort, ""},
        {2, "2024070", tooShort, ""},
        {2, "202407061", tooShort, ""},
        {2, "\" 20240706\"", tooShort, ""},
        // The length rule comes first, then the form, then the characters.
        {2, std::string(76, '2'), tooLong, ""},
        {2, "2024\t0706", tooShort, ""},
        // The own locator: six characters of a full locator, upper-cased first.
        {5, "jo70ec", "", "JO70EC"},
        {5, "RR99XX", "", "RR99XX"},
        {5, "", tooShort, ""},
        {5, "JO70EC12", tooShort, ""},
        {5, "JO70", tooShort, ""},
        {5, "JO70ZZ", tooShort, ""},
        {5, "ZZ99ZZ", tooShort, ""},
        {5, "J070FN", tooShort, ""},
        // Numbers: empty, or digits with one decimal separator between digits.
        {25, "750", "", "750"},
        {25, "1,5", "", "\"1,5\""},
        {28, "0.5", "", "0.5"},
        {29, "", "", ""},
        {25, "750 W", tooShort, ""},
        {25, "1,5,0", tooShort, ""},
        {28, "12.", tooShort, ""},
        {29, ".5", tooShort, ""},
        {48, "1,.5", tooShort, ""},
        {48, "-5", tooShort, ""},
        {25, "1 000", tooShort, ""},
        {25, "5e3", tooShort, ""},
        // Fields without a form take what the common rules let through.
        {30, "many", "", "many"},
        {47, "JO70", "", "JO70"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const bool accepted = c.message.empty();
        StageRun run(fillersBefore(c.field) + c.reply + "\r" + (accepted ? "a" : ""));
        EXPECT_EQ(run.run(), RunOutcome::InputEnded) << c.reply;
        const std::string before = fillerLines(c.field - 1);
        if (accepted) {
            EXPECT_EQ(readFile(WorkingFile::kName), before + c.line + "\r\n") << c.reply;
            continue;
        }
        EXPECT_EQ(readFile(WorkingFile::kName), before) << c.reply;
        const int message = run.lastRowStarting(c.message);
        ASSERT_GT(message, 0) << c.reply;
        const auto rows = run.rows();
        const auto at = [&](int offset) {
            return rows[static_cast<std::size_t>(message + offset)];
        };
        const TitleField& field = titleField(c.field);
        if (!field.showsBandTable) {
            EXPECT_EQ(at(1), std::string(field.prompt) + "?") << c.reply;
            continue;
        }
        // The band table is shown again below the prompt, and the reply is typed below it.
        EXPECT_EQ(at(1), field.prompt);
        EXPECT_EQ(at(2), bandTable().heading);
        for (int i = 0; i < 12; ++i) EXPECT_EQ(at(3 + i), bandTable().bands[i]);
        EXPECT_EQ(at(15), "?");
    }
}

TEST(TitlePageDialogue, ConfirmationListsTheLastSixteenFields) {
    {
        TempDir dir;
        StageRun run(fillersBefore(3) + "20240707\r");
        EXPECT_EQ(run.run(), RunOutcome::InputEnded);
        const auto rows = run.rows();
        EXPECT_EQ(rows[1], "NAZEV ZAVODU : " + std::string(29, ' ') + "f1 ok");
        EXPECT_EQ(rows[2], "DATUM PRVNIHO DNE (YYYYMMDD) : " + std::string(13, ' ') + "20240706");
        EXPECT_EQ(rows[3], "DATUM DRUHEHO DNE (YYYYMMDD) : " + std::string(13, ' ') + "20240707");
        EXPECT_EQ(rows[4], "");
        EXPECT_EQ(rows[5], "");
        EXPECT_EQ(rows[6], kQuestion);
        EXPECT_EQ(run.console.cursorRow(), 7);
    }
    struct Case {
        int field;
        int first;
    } cases[] = {{16, 1}, {20, 5}};
    for (const auto& c : cases) {
        TempDir dir;
        StageRun run(fillersBefore(c.field) + "v\r");
        EXPECT_EQ(run.run(), RunOutcome::InputEnded);
        std::vector<std::string> expected(1);
        for (int k = c.first; k < c.field; ++k) {
            for (auto& row : listingRows(k, fillerShown(k))) expected.push_back(row);
        }
        const std::string pending = titleField(c.field).upperCase ? "V" : "v";
        for (auto& row : listingRows(c.field, pending)) expected.push_back(row);
        expected.insert(expected.end(), {"", "", kQuestion, ""});
        const auto rows = run.rows();
        for (std::size_t r = 1; r < expected.size(); ++r) {
            EXPECT_EQ(rows[r], expected[r]) << "field " << c.field << ", row " << r;
        }
    }
}

TEST(TitlePageDialogue, ConfirmationKeys) {
    {
        // Escape ends the run; the lines confirmed so far stay in the working file.
        TempDir dir;
        StageRun run(fillersBefore(3) + "20240707\r\x1b" + "more keys");
        EXPECT_EQ(run.run(), RunOutcome::OperatorEnded);
        EXPECT_EQ(readFile(WorkingFile::kName), fillerLines(2));
    }
    for (const std::string& key : {std::string("\0H", 2), std::string("n"), std::string("x")}) {
        // Any other key asks the same field again, right below the question.
        TempDir dir;
        StageRun run("v1\r" + key + confirmed("w1") + "20240706\r");
        EXPECT_EQ(run.run(), RunOutcome::InputEnded);
        EXPECT_EQ(readFile(WorkingFile::kName), "w1\r\n");
        EXPECT_EQ(run.lastRowStarting("DATUM PRVNIHO DNE (YYYYMMDD) : "), 2);
    }
    {
        TempDir dir;
        StageRun run(std::string("v1\r\0H", 5));
        EXPECT_EQ(run.run(), RunOutcome::InputEnded);
        const auto rows = run.rows();
        EXPECT_EQ(rows[4], kQuestion);
        EXPECT_EQ(rows[5], "NAZEV ZAVODU?");
    }
}

TEST(TitlePageDialogue, OtherRunTimeErrorsAtStageOneEndTheRunWithTheGeneralMessage) {
    testing::FakeDisk disk;
    disk.files[WorkingFile::kName] = "x\r\n";
    disk.full.insert(std::string(WorkingFile::kBackupName) + ".tmp");
    StageRun run("a", disk);
    EXPECT_EQ(run.run(), RunOutcome::ErrorEnd);
    EXPECT_EQ(run.stages.recoveryStage, RecoveryStage::TitlePage);
    EXPECT_EQ(run.rows()[1], "Obecna chyba programu, pokracujte prosim pozorneji.");
    EXPECT_EQ(run.console.keysLeft(), 1u);
}

// A folder where the backup goes is not mended by a new title page: the run ends with the
// report that says so, after a key, as before the title page.
TEST(TitlePageDialogue, ABackupThatIsAFolderEndsTheRunWithTheAccessError) {
    TempDir dir;
    writeFile(WorkingFile::kName, "x\r\n");
    std::filesystem::create_directory(WorkingFile::kBackupName);
    StageRun run("ab");
    EXPECT_EQ(run.run(), RunOutcome::ErrorEnd);
    EXPECT_EQ(run.stages.recoveryStage, RecoveryStage::TitlePage);
    EXPECT_EQ(run.rows()[1], "Path/File access error");
    EXPECT_EQ(run.rows()[2], "Hit any key to return to system");
    EXPECT_EQ(run.console.keysLeft(), 1u);
    EXPECT_EQ(readFile(WorkingFile::kName), "x\r\n");
}

// A run that ended before field 49 leaves a short working file, whose lines are the values the
// operator confirmed last. The next start keeps them in the backup, ahead of the rest of a
// complete backup, so that edit mode offers each value as it was last confirmed; in every other
// case the backup is a true copy of the working file.
TEST(TitlePageDialogue, BackupOfTheLastConfirmedTitlePage) {
    const std::string complete = dataFile("titlepage/complete.dat");
    std::string older;
    for (int field = 1; field <= kTitleValueCount; ++field) {
        older += "old " + std::to_string(field) + "\r\n";
    }
    older += "[Remarks]\r\nstara poznamka, s carkou\r\n";
    const std::string shortOlder = firstLines(older, 20);
    // The old backup from its line `from` on.
    const auto olderFrom = [&](int from) {
        return older.substr(firstLines(older, from - 1).size());
    };
    enum class Edit { AllOffered, BackupRunsOut, NoQuestion };
    struct Case {
        const char* why;
        std::optional<std::string> working;
        std::optional<std::string> backup;
        std::string backupAfter;  // the backup once the stage has started
        Edit edit;                // edit mode answered A through all fields
    } cases[] = {
        {"0 values over complete: kept", "", older, older, Edit::AllOffered},
        {"0 values over short: copied", "", shortOlder, "", Edit::BackupRunsOut},
        {"0 values, no backup: copied", "", std::nullopt, "", Edit::BackupRunsOut},
        {"1 value over complete: it, then the rest", firstLines(complete, 1), older,
         firstLines(complete, 1) + olderFrom(2), Edit::AllOffered},
        {"1 value over short: copied", firstLines(complete, 1), shortOlder, firstLines(complete, 1),
         Edit::BackupRunsOut},
        {"1 value, no backup: copied", firstLines(complete, 1), std::nullopt,
         firstLines(complete, 1), Edit::BackupRunsOut},
        {"47 values over complete: they, then the rest", firstLines(complete, 47), older,
         firstLines(complete, 47) + olderFrom(48), Edit::AllOffered},
        {"47 values over short: copied", firstLines(complete, 47), shortOlder,
         firstLines(complete, 47), Edit::BackupRunsOut},
        {"47 values, no backup: copied", firstLines(complete, 47), std::nullopt,
         firstLines(complete, 47), Edit::BackupRunsOut},
        {"complete over complete: copied", complete, older, complete, Edit::AllOffered},
        {"complete over short: copied", complete, shortOlder, complete, Edit::AllOffered},
        {"complete, no backup: copied", complete, std::nullopt, complete, Edit::AllOffered},
        {"missing over complete: untouched", std::nullopt, older, older, Edit::NoQuestion},
        {"missing over short: untouched", std::nullopt, shortOlder, shortOlder, Edit::NoQuestion},
    };
    for (const Case& c : cases) {
        TempDir dir;
        if (c.working) writeFile(WorkingFile::kName, *c.working);
        if (c.backup) writeFile(WorkingFile::kBackupName, *c.backup);
        // A at the edit question and at every value the backup offers.
        const auto lines = std::count(c.backupAfter.begin(), c.backupAfter.end(), '\n');
        std::string keys = "a" + std::string(std::min<std::size_t>(lines, kTitleValueCount), 'a');
        if (c.edit == Edit::AllOffered) keys += "\r\r";
        if (c.edit == Edit::NoQuestion) keys.clear();
        StageRun run(keys);
        const RunOutcome outcome = run.run();
        EXPECT_EQ(readFile(WorkingFile::kBackupName), c.backupAfter) << c.why;
        EXPECT_FALSE(std::filesystem::exists("reg1test.bak.tmp")) << c.why;
        switch (c.edit) {
            case Edit::AllOffered:
                // Confirming every offered value and Enter twice at the remarks bring the
                // backup back whole.
                EXPECT_EQ(outcome, RunOutcome::Completed) << c.why;
                EXPECT_EQ(readFile(WorkingFile::kName), c.backupAfter) << c.why;
                break;
            case Edit::BackupRunsOut:
                // Each value of the short backup is offered, then the entry starts again.
                EXPECT_EQ(outcome, RunOutcome::InputEnded) << c.why;
                EXPECT_EQ(run.rows()[1], "vychozi soubor neni k dispozici, nebo neni kompletni.")
                    << c.why;
                EXPECT_EQ(readFile(WorkingFile::kName), "") << c.why;
                break;
            case Edit::NoQuestion:
                EXPECT_EQ(outcome, RunOutcome::InputEnded) << c.why;
                EXPECT_EQ(run.rows()[1], kMissingFile) << c.why;
                break;
        }
    }
}

// The backup is the working file byte for byte, whatever its lines hold, and edit mode reads it
// as it reads the working file: remark lines with commas, quoted values, a remark typed with
// Ctrl+Enter, LF and lone CR line ends and a missing last line end all come through.
TEST(TitlePageDialogue, BackupIsATrueCopy) {
    const std::string complete = dataFile("titlepage/complete.dat");
    const std::string files[] = {
        complete,
        complete + "a remark with\na Ctrl+Enter\r\n\"quoted, with a comma\"\r\n,,\r\n",
        firstLines(complete, 5) + "\"  lead\"\nplain\rno line end",
    };
    for (const std::string& file : files) {
        TempDir dir;
        writeFile(WorkingFile::kName, file);
        writeFile(WorkingFile::kBackupName, "earlier\r\n");
        StageRun run("n");
        EXPECT_EQ(run.run(), RunOutcome::InputEnded);
        EXPECT_EQ(readFile(WorkingFile::kBackupName), file);
    }
}

// What the run knows from the log is offered in a new title page, the way edit mode offers an old
// value: A takes it, another key asks the field, Escape ends the run.
TEST(TitlePageDialogue, OffersTheLogsFigures) {
    struct Case {
        const char* why;
        std::string keysAtField5;
        RunOutcome outcome;
        const char* line5;  // the working file's line 5 afterwards
    } cases[] = {
        {"taken with A", "a", RunOutcome::InputEnded, "JO70EC"},
        {"declined, then typed", "njn79xx\ra", RunOutcome::InputEnded, "JN79XX"},
        {"declined with an arrow key, then typed", std::string("\0H", 2) + "jn79xx\ra",
         RunOutcome::InputEnded, "JN79XX"},
        {"Escape ends the run", "\x1b", RunOutcome::OperatorEnded, nullptr},
    };
    for (const Case& c : cases) {
        TempDir dir;
        StageRun run(fillersBefore(5) + c.keysAtField5);
        run.stages.titlePageDialogue.offer(5, "jo70ec");  // upper-cased as a typed value is
        EXPECT_EQ(run.run(), c.outcome) << c.why;
        const std::string expected =
            fillerLines(4) + (c.line5 ? std::string(c.line5) + "\r\n" : std::string());
        EXPECT_EQ(readFile(WorkingFile::kName), expected) << c.why;
    }

    // The offer shows the prompt and the value on one line before the confirmation.
    TempDir dir;
    StageRun run(fillersBefore(30));
    run.stages.titlePageDialogue.offer(30, "62");
    EXPECT_EQ(run.run(), RunOutcome::InputEnded);
    const auto rows = run.rows();
    const int question = run.lastRowStarting(kQuestion);
    ASSERT_GT(question, 3);
    EXPECT_EQ(rows[static_cast<std::size_t>(question - 3)],
              "POCET PLATNYCH SPOJENI :" + std::string(20, ' ') + "62");
}

// In edit mode a field the log tells shows the log's value where it differs from the old one,
// compared as the lines store them (blanks at the ends trimmed, upper-cased where the field is);
// where they agree, or the log tells nothing, the old value is shown as it stands.
TEST(TitlePageDialogue, EditModeFollowsTheLog) {
    std::string old = dataFile("titlepage/complete.dat");
    const auto replaceLine = [](std::string& text, const std::string& from, const std::string& to) {
        const auto at = text.find("\r\n" + from + "\r\n");
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at + 2, from.size(), to);
    };
    replaceLine(old, "20240707", "\" 20240707\"");  // field 3, a blank before it
    replaceLine(old, "JO70AA", "jo70aa");           // field 5, in small letters
    struct Offer {
        int field;
        const char* value;
    };
    const Offer offers[] = {
        {3, "20240707"},  // equal once trimmed: the old value stays, quotes and all
        {5, "JO70AA"},    // equal once upper-cased: the old value stays in small letters
        {10, "1,3 GHz"},  // equal
        {30, "61"},       // different: the log's values
        {32, "11076"},    // different
        {46, "ok1kpa"},   // different, shown and stored upper-cased as the field upper-cases
        {47, "JO60RN"},   // different
        {48, "112"},      // different
    };                    // field 2: no offer (a date that is no real day), the old value
    TempDir dir;
    writeFile(WorkingFile::kName, old);
    StageRun run("a" + std::string(kTitleValueCount, 'a') + "\r\r");
    for (const Offer& offer : offers) run.stages.titlePageDialogue.offer(offer.field, offer.value);
    EXPECT_EQ(run.run(), RunOutcome::Completed);

    std::string expected = firstLines(old, kTitleValueCount) + "[Remarks]\r\n";
    replaceLine(expected, "123", "61");
    replaceLine(expected, "45678\r\n38", "11076\r\n38");
    replaceLine(expected, "DL0ABC\r\nJN59AB\r\n612", "OK1KPA\r\nJO60RN\r\n112");
    EXPECT_EQ(readFile(WorkingFile::kName).substr(0, expected.size()), expected);
    EXPECT_EQ(run.stages.titlePage.value(3), " 20240707");
    EXPECT_EQ(run.stages.titlePage.value(5), "jo70aa");
    EXPECT_EQ(run.stages.titlePage.value(45), "45678");  // not a field the log tells
    EXPECT_EQ(run.stages.titlePage.value(46), "OK1KPA");
}

// The log's value shown in edit mode is confirmed like an old value: A takes it, Escape ends the
// run, any other key asks for the field at once.
TEST(TitlePageDialogue, EditModeLogValueKeys) {
    const std::string complete = dataFile("titlepage/complete.dat");
    struct Case {
        const char* why;
        std::string keysAtField5;
        RunOutcome outcome;
        const char* line5;
    } cases[] = {
        {"taken with A", "a", RunOutcome::InputEnded, "JN79XX\r\n"},
        {"declined, then typed", "njo70ab\ra", RunOutcome::InputEnded, "JO70AB\r\n"},
        {"Escape ends the run", "\x1b", RunOutcome::OperatorEnded, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFile(WorkingFile::kName, complete);
        StageRun run("a" + std::string(4, 'a') + c.keysAtField5);
        run.stages.titlePageDialogue.offer(5, "jn79xx");
        EXPECT_EQ(run.run(), c.outcome) << c.why;
        EXPECT_EQ(readFile(WorkingFile::kName), firstLines(complete, 4) + c.line5) << c.why;
    }
    // Shown for confirmation in the listing; declined, the input line comes right below the
    // question, as after an old value.
    for (const std::string& key : {std::string(), std::string("n")}) {
        TempDir dir;
        writeFile(WorkingFile::kName, complete);
        StageRun run("a" + std::string(4, 'a') + key);
        run.stages.titlePageDialogue.offer(5, "JN79XX");
        EXPECT_EQ(run.run(), RunOutcome::InputEnded);
        const int question = run.lastRowStarting(kQuestion);
        ASSERT_GT(question, 3);
        const auto rows = run.rows();
        EXPECT_EQ(rows[static_cast<std::size_t>(question - 3)], listingRows(5, "JN79XX").front());
        EXPECT_EQ(rows[static_cast<std::size_t>(question + 1)],
                  key.empty() ? "" : "SOUTEZNI WW LOKATOR ?");
    }
}

// The forms hold for what the operator types, in new mode and as a replacement in edit mode;
// an old value taken with A and an offered value are taken as they are.
TEST(TitlePageDialogue, OnlyTypedValuesAreHeldToTheirForms) {
    const std::string refused = "neuplny nebo nespravny udaj";
    std::string complete = dataFile("titlepage/complete.dat");
    const std::string power = "\r\n25\r\n";
    complete.replace(complete.find(power), power.size(), "\r\n750 W\r\n");
    {
        TempDir dir;
        writeFile(WorkingFile::kName, complete);
        StageRun run("a" + std::string(25, 'a'));
        EXPECT_EQ(run.run(), RunOutcome::InputEnded);
        EXPECT_EQ(readFile(WorkingFile::kName), firstLines(complete, 25));
        EXPECT_EQ(run.lastRowStarting(refused), 0);
    }
    {
        TempDir dir;
        writeFile(WorkingFile::kName, complete);
        // Field 2's old value declined: the replacement typed is refused and the field asked.
        StageRun run("aan7.9.2024\r");
        EXPECT_EQ(run.run(), RunOutcome::InputEnded);
        EXPECT_EQ(readFile(WorkingFile::kName), firstLines(complete, 1));
        const int message = run.lastRowStarting(refused);
        ASSERT_GT(message, 0);
        EXPECT_EQ(run.rows()[static_cast<std::size_t>(message + 1)],
                  "DATUM PRVNIHO DNE (YYYYMMDD)?");
    }
    TempDir dir;
    StageRun run(fillersBefore(25) + "a");
    run.stages.titlePageDialogue.offer(25, "750 W");
    EXPECT_EQ(run.run(), RunOutcome::InputEnded);
    EXPECT_EQ(readFile(WorkingFile::kName), fillerLines(24) + "750 W\r\n");
}

}  // namespace
}  // namespace vhfedi
