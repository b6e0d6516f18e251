// The log's dates and band on the title page: the values offered, taken, replaced and absent,
// and the bands the run counts for the note on a log of more than one band.
#include "run/log_offers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "run/run_loop.h"
#include "support/files.h"
#include "support/scripted_console.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {
namespace {

using testing::crlfLines;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

TEST(TitlePageDate, TheLogsDayMonthAndYearAsYyyymmdd) {
    struct Case {
        const char* ddmmyy;
        std::optional<std::string> date;
    } cases[] = {
        {"060724", "20240706"},   {"290224", "20240229"},   {"010100", "20000101"},
        {"311279", "20791231"},   {"010180", "19800101"},   {"311299", "19991231"},
        {"290223", std::nullopt},  // no such day
        {"290200", "20000229"},   {"320724", std::nullopt}, {"310624", std::nullopt},
        {"061324", std::nullopt}, {"000724", std::nullopt}, {"060024", std::nullopt},
        {"06  24", std::nullopt},  // the month before any month name was known
        {"  0724", std::nullopt}, {"0607  ", std::nullopt}, {"06072x", std::nullopt},
        {"", std::nullopt},       {"0607", std::nullopt},   {"0607241", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(titlePageDate(c.ddmmyy), c.date) << c.ddmmyy;
}

TEST(BandDesignation, EveryBandOfTheTableTheLoggerNames) {
    struct Case {
        const char* band;
        std::optional<std::string> designation;
    } cases[] = {
        {"50", "50 MHz"},
        {"144", "144 MHz"},
        {"432", "432 MHz"},
        {"1GH", "1,3 GHz"},
        {"2GH", "2,3 GHz"},
        {"3GH", "3,4 GHz"},
        {"5GH", "5,7 GHz"},
        {"10G", "10 GHz"},
        {"24G", "24 GHz"},
        {"47G", std::nullopt},
        {"222", std::nullopt},
        {"1/2", std::nullopt},
        {"70", std::nullopt},
        {"6", std::nullopt},
        {"2", std::nullopt},
        {"", std::nullopt},
        // A band name is upper-cased and has no blanks: bandName makes one of a band field.
        {"1gh", std::nullopt},
        {"  144", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(bandDesignation(c.band), c.designation) << c.band;
}

// A QSO line of the log: the band prefix and mode in S + 4 columns, then the fields from the day
// on, every one at its offset.
std::string qsoLine(const std::string& bandAndMode, const std::string& date) {
    return bandAndMode + " " + date + " 14:02    1  OK1KPA         59   59     3  JO70IF" +
           "             28\r\n";
}

// The run from the start dialogue to field 10 of a first title page, on a log of these QSO
// lines: the working file's lines and the rows of the screen, by field.
// `question`: the key for the question on a log of several bands; `band`: a band run's band.
std::vector<std::string> titlePageLines(const std::string& qsos, const std::string& fieldKeys,
                                        std::vector<BandCount>* bands = nullptr,
                                        const std::string& question = "",
                                        const std::string& band = "") {
    TempDir dir;
    writeFile("log.dat", "TEST CONTEST\r\n" + qsos);
    ScriptedConsole console("log\rJO70EC\rNN" + question + fieldKeys);
    Channels channels;
    RunReport report;
    EXPECT_THROW(runStages(console, channels, &report, band), RunEnded);
    channels.closeAll();
    EXPECT_EQ(console.keysLeft(), 0u);
    if (bands != nullptr) *bands = report.bands;
    return crlfLines(readFile(band.empty() ? "reg1test.dat" : "reg1test-" + band + ".dat"));
}

// Keys for fields 1 to 10 of the title page: field 1 typed, the keys of fields 2 and 3, field 4
// typed, the own locator offered and taken, fields 6 to 9 typed, the keys of field 10.
std::string fieldKeys(const std::string& days, const std::string& band) {
    return "x\rA" + days + "c\rAA6\rA7\rA8\rA9\rA" + band;
}

TEST(LogOffers, DaysAndBandTakenReplacedOrAbsent) {
    const std::string twoDays = qsoLine("2SSB", "06-Jul-24") + qsoLine("2SSB", "07-Jul-24");
    struct Case {
        const char* why;
        std::string qsos;
        std::string keys;
        std::vector<std::string> fields2To10;
        std::string question = "";  // A for a log of several bands
    } cases[] = {
        {"taken with one key each",
         twoDays,
         fieldKeys("AA", "A"),
         {"20240706", "20240707", "C", "JO70EC", "6", "7", "8", "9", "144 MHz"}},
        {"one day: the same date twice",
         qsoLine("2SSB", "06-Jul-24") + qsoLine("6SSB", "06-Jul-24"),
         fieldKeys("AA", "A"),
         {"20240706", "20240706", "C", "JO70EC", "6", "7", "8", "9", "144 MHz"},
         "A"},
        {"replaced: declined, then typed",
         twoDays,
         fieldKeys("N20240705\rAx20240708\rA", "N432 MHz\rA"),
         {"20240705", "20240708", "C", "JO70EC", "6", "7", "8", "9", "432 MHz"}},
        {"50 and 144 MHz: the first band's",
         qsoLine("6SSB", "06-Jul-24") + qsoLine("2SSB", "06-Jul-24"),
         fieldKeys("AA", "A"),
         {"20240706", "20240706", "C", "JO70EC", "6", "7", "8", "9", "50 MHz"},
         "A"},
        {"432",
         qsoLine("432SSB", "06-Jul-24"),
         fieldKeys("AA", "A"),
         {"20240706", "20240706", "C", "JO70EC", "6", "7", "8", "9", "432 MHz"}},
        // A designation with a comma is stored in double quotes, as a typed one is.
        {"1,3 GHz from a band field in small letters",
         qsoLine("1ghSSB", "06-Jul-24"),
         fieldKeys("AA", "A"),
         {"20240706", "20240706", "C", "JO70EC", "6", "7", "8", "9", "\"1,3 GHz\""}},
        {"10 GHz",
         qsoLine("10GSSB", "06-Jul-24"),
         fieldKeys("AA", "A"),
         {"20240706", "20240706", "C", "JO70EC", "6", "7", "8", "9", "10 GHz"}},
        {"absent: no month known yet for the first day, a band off the list",
         qsoLine("222SSB", "06-JUL-24") + qsoLine("222SSB", "07-Jul-24"),
         fieldKeys("20240706\rAA", "10 GHz\rA"),
         {"20240706", "20240707", "C", "JO70EC", "6", "7", "8", "9", "10 GHz"}},
        {"absent: no QSO",
         "",
         fieldKeys("\rA\rA", "10 GHz\rA"),
         {"", "", "C", "JO70EC", "6", "7", "8", "9", "10 GHz"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = titlePageLines(c.qsos, c.keys, nullptr, c.question);
        ASSERT_EQ(lines.size(), 10u) << c.why;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.fields2To10) << c.why;
    }
}

// A band run offers its own band's designation, and the days of the whole log: a band worked on
// the second day alone still offers the contest's first day.
TEST(LogOffers, ABandRunsDaysAndDesignation) {
    const std::string log = qsoLine("2SSB", "06-Jul-24") + qsoLine("10GSSB", "06-Jul-24") +
                            qsoLine("432SSB", "07-Jul-24") + qsoLine("1ghSSB", "07-Jul-24") +
                            qsoLine("2SSB", "08-Jul-24");
    struct Case {
        const char* band;
        const char* designation;  // as line 10 of the working file stores it
    } cases[] = {
        {"432", "432 MHz"},
        {"144", "144 MHz"},
        {"1GH", "\"1,3 GHz\""},
        {"10G", "10 GHz"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines =
            titlePageLines(log, fieldKeys("AA", "A"), nullptr, "", c.band);
        ASSERT_EQ(lines.size(), 10u) << c.band;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
                  (std::vector<std::string>{"20240706", "20240708", "C", "JO70EC", "6", "7", "8",
                                            "9", c.designation}))
            << c.band;
    }
    // A band without a designation is typed, as in a run without a band.
    const std::vector<std::string> lines = titlePageLines(
        log + qsoLine("222SSB", "07-Jul-24"), fieldKeys("AA", "47 GHz\rA"), nullptr, "", "222");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.back(), "47 GHz");
}

TEST(LogOffers, TheBandsCountedWithoutBlanksUpperCasedInTheOrderOfTheLog) {
    std::vector<BandCount> bands;
    titlePageLines(qsoLine("432SSB", "06-Jul-24") + qsoLine("2SSB", "06-Jul-24") +
                       qsoLine("144SSB", "06-Jul-24") + qsoLine("432CW ", "06-Jul-24") +
                       "; QRT, 2SSB after the comma\r\n" + qsoLine("6SSB", "06-Jul-24") +
                       qsoLine("1ghSSB", "06-Jul-24") + qsoLine("1GHSSB", "06-Jul-24"),
                   "", &bands, "A");
    const std::vector<BandCount> expected{{"432", 2}, {"144", 2}, {"50", 1}, {"1GH", 2}};
    EXPECT_EQ(bands, expected);
}

}  // namespace
}  // namespace vhfedi
