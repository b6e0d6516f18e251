// Whole conversion runs on small logs, compared byte for byte with files written by hand.
#include "conversion/conversion_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "console/scripted_console.h"
#include "conversion/start_dialogue.h"
#include "dupes/dupe_sheet.h"
#include "support/files.h"
#include "textfiles/channels.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {
namespace {

using testing::dataFile;
using testing::FileSizeLimit;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// The start dialogue and the conversion, as the run takes them one after the other.
struct Conversion {
    explicit Conversion(std::string keys) : console(std::move(keys)) {}
    void run() {
        answers = runStartDialogue(console);
        totals = runConversion(console, channels, answers, dupes);
    }
    ScriptedConsole console;
    Channels channels;
    StartAnswers answers;
    ConversionTotals totals;
    DupeSheet dupes;
};

struct FixtureCase {
    const char* name;     // folder under tests/data/conversion
    const char* answers;  // the keys of the two questions: distances, dupe sheet
    std::int64_t qsoCount;
};

void PrintTo(const FixtureCase& c, std::ostream* out) {
    *out << c.name;
}

class ConversionFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(ConversionFixture, WritesTheThreeFilesAsWrittenByHand) {
    const FixtureCase& c = GetParam();
    const std::string folder = std::string("conversion/") + c.name + "/";
    TempDir dir;
    writeFile("log.dat", dataFile(folder + "input.dat"));
    Conversion conversion(std::string("log\rJO70AA\r") + c.answers);

    conversion.run();

    EXPECT_EQ(conversion.totals.qsoCount, c.qsoCount);
    // The conversion closes every file it opened.
    for (Channel channel : {Channel::Dat, Channel::Log, Channel::ExchangeOut, Channel::DupeSheet}) {
        EXPECT_FALSE(conversion.channels.isOpen(channel)) << static_cast<int>(channel);
    }
    EXPECT_EQ(readFile("log.log"), dataFile(folder + "expected.log"));
    EXPECT_EQ(readFile("log.asc"), dataFile(folder + "expected.asc"));
    EXPECT_EQ(readFile("log.abc"), dataFile(folder + "expected.abc"));
}

INSTANTIATE_TEST_SUITE_P(Logs, ConversionFixture,
                         ::testing::Values(FixtureCase{"empty", "AA", 0},
                                           FixtureCase{"title_only", "AN", 0},
                                           FixtureCase{"repeated_dates", "AA", 5},
                                           FixtureCase{"dupe_marked", "NA", 5},
                                           FixtureCase{"page_break", "NN", 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConversionRun, MissingLogIsFileNotFoundAndCreatesNoFile) {
    TempDir dir;
    Conversion conversion("nosuchlog\rJO70AA\rAA");
    try {
        conversion.run();
        FAIL() << "no error for a missing log";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.code(), kFileNotFound);
        EXPECT_STREQ(error.what(), "File not found");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(ConversionRun, KeepsTotalsAndTheLastScreen) {
    TempDir dir;
    writeFile("log.dat", dataFile("conversion/repeated_dates/input.dat"));
    Conversion conversion("log\rjo70aa\rAA");
    conversion.run();

    const ConversionTotals& totals = conversion.totals;
    EXPECT_EQ(conversion.answers.baseName, "log");
    EXPECT_EQ(conversion.answers.ownLocator, "JO70AA");
    EXPECT_EQ(totals.logTitle, "OK1XYZ FIELD DAY 1999");
    EXPECT_EQ(totals.qsoCount, 5);
    EXPECT_EQ(totals.validCount, 4);
    EXPECT_EQ(totals.totalPoints, 291);
    EXPECT_EQ(totals.odxCall, "DL1CCC     ");
    EXPECT_EQ(totals.odxLocator, "JO60AA");
    EXPECT_EQ(conversion.dupes.count(), 5u);
    // The end sequence clears the screen and ends one line on it.
    const Screen& screen = conversion.console.screen();
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.text().find_first_not_of('\n'), std::string::npos);
}

// Records what is printed where, as runs of characters printed one after the other.
class PrintedRuns : public ScreenObserver {
public:
    struct Run {
        int row, column;
        std::string text;
        bool operator==(const Run&) const = default;
    };
    void onPut(int row, int column, std::string_view characters) override {
        if (runs.empty() || runs.back().row != row ||
            runs.back().column + static_cast<int>(runs.back().text.size()) != column) {
            runs.push_back({row, column, {}});
        }
        runs.back().text.append(characters);
    }
    void onLineEnd(int) override { runs.push_back({0, 0, {}}); }
    void onClear() override { runs.push_back({0, 0, "<clear>"}); }
    std::vector<Run> runs;
};

TEST(ConversionRun, PageLoopScreenShowsEachSerialUnderTheBanner) {
    TempDir dir;
    writeFile("log.dat", dataFile("conversion/repeated_dates/input.dat"));
    Conversion conversion("log\rJO70AA\rNN");
    PrintedRuns printed;
    conversion.console.screen().setObserver(&printed);
    conversion.run();

    std::vector<PrintedRuns::Run> loop;
    for (const auto& r : printed.runs) {
        if (!r.text.empty()) loop.push_back(r);
    }
    // From the page loop's screen on: the banner with the letter O, then per QSO the message
    // and the serial, all on row 10.
    auto banner = std::find(loop.begin(), loop.end(),
                            PrintedRuns::Run{2, 1, "                           VERZE 2.O"});
    ASSERT_NE(banner, loop.end());
    std::vector<PrintedRuns::Run> expected;
    for (const char* serial : {"001", "002", "003", "004", "005"}) {
        expected.push_back({10, 15, "konvertuje se qso "});
        expected.push_back({10, 35, serial});
    }
    expected.push_back({0, 0, "<clear>"});
    EXPECT_EQ(std::vector<PrintedRuns::Run>(banner + 1, loop.end()), expected);
}

// A long log whose .log fails at its first write, while the reading thread waits far ahead with
// its ring full: the conversion stops at the QSO it was writing, the reading thread with it, and
// what it wrote before is what an unlimited run writes.
TEST(ConversionRun, AWriteFailureInALongLogStopsAtTheQsoBeingWritten) {
    TempDir dir;
    std::string log = "144MHZ TEST  OK1ABC\r\n";
    for (int i = 1; i <= 20000; ++i) {
        char line[100];
        std::snprintf(line, sizeof line,
                      "  2CW  12-Jun-99 %02d:%02d  %03d  OK%dABC         599  599  %03d  JO60AB"
                      "             1\r\n",
                      i / 60 % 24, i % 60, i % 1000, i % 10, i * 7 % 1000);
        log += line;
    }
    writeFile("log.dat", log);
    Conversion whole("log\rJO70AA\rAN");
    whole.run();
    const std::string wholeExchange = readFile("log.asc");

    Conversion failing("log\rJO70AA\rAN");
    {
        // Below the first 256 KiB that the .log writes at once, above the .asc's share of them.
        FileSizeLimit limit(200'000);
        try {
            failing.run();
            FAIL() << "no error for the file size limit";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.code(), kDeviceIoError);
            EXPECT_EQ(error.file(), "log.log");
        }
        failing.channels.close(Channel::ExchangeOut);
    }
    const std::string exchange = readFile("log.asc");
    const auto lines = static_cast<int>(std::count(exchange.begin(), exchange.end(), '\n'));
    EXPECT_GT(lines, 1000);
    EXPECT_LT(lines, 2000);
    EXPECT_EQ(exchange, wholeExchange.substr(0, exchange.size()));
    // The failing write is that of the QSO after the last exchange line (in this log, not a page
    // footer's), and the counter shows that QSO.
    char next[8];
    std::snprintf(next, sizeof next, "%03d", (lines + 1) % 1000);
    EXPECT_EQ(failing.console.screen().rowText(10).substr(34, 3), next) << lines << " lines";
}

}  // namespace
}  // namespace vhfedi
