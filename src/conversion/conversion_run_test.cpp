// Whole conversion runs on small logs, compared byte for byte with files written by hand.
#include "conversion/conversion_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "run/run_loop.h"
#include "support/dupe_sheet_entries.h"
#include "support/files.h"
#include "support/n6tr_lines.h"
#include "support/scripted_console.h"
#include "textfiles/channels.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {
namespace {

using testing::crlfLines;
using testing::dataFile;
using testing::FileSizeLimit;
using testing::n6trLine;
using testing::N6trQso;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// The start dialogue and the conversion, taken by the run loop up to the title page. An error
// ends the run with the fatal report (RunEnded); the run keeps the error.
struct Conversion {
    explicit Conversion(std::string keys) : console(std::move(keys)) {}
    void run() { runSteps(stages, Step::StartDialogue, Step::BandQuestion); }
    ScriptedConsole console;
    Channels channels;
    Run stages{console, channels};
    const StartAnswers& answers = stages.answers;
    const ConversionTotals& totals = stages.totals;
    const DupeSheet& dupes = stages.dupes;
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

// A band run writes what a run without a band writes for a log of only the band's QSO lines:
// the other bands' lines are passed over as note lines are, their months, bad serials and all.
TEST(ConversionRun, ABandRunIsARunOfItsBandsLinesAlone) {
    struct Line {
        N6trQso qso;
        bool on432;
    };
    const auto qso = [](const char* band, const char* month, const char* serial, const char* call) {
        N6trQso q;
        q.band = band;
        q.month = month;
        q.sentSerial = serial;
        q.call = call;
        q.locator = "JO60RN";
        return q;
    };
    std::vector<Line> lines;
    for (int i = 0; i < 40; ++i) {
        // Pages of 30 of the band's lines, between lines of 144 MHz; lower case "432" is none.
        lines.push_back({qso("432", "Jun", std::to_string(i + 1).c_str(), "OK1KPA"), true});
        lines.push_back({qso(i % 2 ? "2" : "144", "Jun", "1", "OK1KPA"), false});
    }
    // A month only a line of another band names does not reach the band's lines: its JUL takes
    // the band's Jun, but the whole log's Jul for the last day offered.
    lines.push_back({qso("2", "Jul", "9e99", "OK1DOY"), false});
    lines.push_back({qso("432", "JUL", "41", "OK1DOY"), true});
    std::string whole = "TEST CONTEST\r\n";
    std::string alone = whole;
    for (const Line& line : lines) {
        whole += n6trLine(line.qso) + "\r\n";
        if (line.on432) alone += n6trLine(line.qso) + "\r\n";
    }
    TempDir dir;
    writeFile("whole.dat", whole);
    writeFile("alone.dat", alone);
    ScriptedConsole console("whole\rJO70AA\rAA");
    Channels channels;
    vhfedi::Run band(console, channels, "432");
    runSteps(band, Step::StartDialogue, Step::BandQuestion);
    Conversion reference("alone\rJO70AA\rAA");
    reference.run();

    for (const char* extension : {".log", ".asc", ".abc"}) {
        EXPECT_EQ(readFile(std::string("whole-432") + extension),
                  readFile(std::string("alone") + extension))
            << extension;
    }
    EXPECT_FALSE(std::filesystem::exists("whole.log"));
    EXPECT_EQ(band.totals.qsoCount, 41);
    EXPECT_EQ(band.totals.qsoCount, reference.totals.qsoCount);
    EXPECT_EQ(band.totals.totalPoints, reference.totals.totalPoints);
    EXPECT_EQ(band.totals.odxCall, reference.totals.odxCall);
    EXPECT_EQ(band.totals.bands, (std::vector<BandCount>{{"432", 41}}));
    // The days offered are those of the whole log, its months carried over every line.
    EXPECT_EQ(reference.totals.lastDate, "120699");
    EXPECT_EQ(band.totals.firstDate, "120699");
    EXPECT_EQ(band.totals.lastDate, "120799");
}

// The log is read through for the band before any file is written: without a QSO of the band
// the run ends with the fatal report, and the band's files of an earlier run stay as they were.
TEST(ConversionRun, NoQsoOnTheBandEndsBeforeAnyFileIsWritten) {
    struct Case {
        std::string log;
        std::string told;
    } cases[] = {
        {"TEST\r\n" + n6trLine({}) + "\r\n" + n6trLine({}) + "\r\n" +
             [] {
                 N6trQso q;
                 q.band = "432";
                 return n6trLine(q);
             }() +
             "\r\n",
         "its bands: 144 (2 QSOs), 432 (1 QSO)"},
        {"TEST\r\n; no QSO here\r\n", "its bands: none"},
        {"", "its bands: none"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFile("log.dat", c.log);
        writeFile("log-1296.log", "an earlier run's\r\n");
        ScriptedConsole console("log\rJO70AA\rAAx");
        Channels channels;
        vhfedi::Run run(console, channels, "1296");
        try {
            runSteps(run);
            ADD_FAILURE() << "the run went on";
        } catch (const RunEnded& ended) {
            EXPECT_EQ(ended.outcome(), RunOutcome::ErrorEnd);
            EXPECT_EQ(ended.reason(), "vhfedi: log.dat holds no QSO on band 1296; " + c.told);
        }
        channels.closeAll();
        EXPECT_EQ(testing::filesIn("."), (std::set<std::string>{"log.dat", "log-1296.log"}));
        EXPECT_EQ(readFile("log-1296.log"), "an earlier run's\r\n");
        EXPECT_EQ(console.keysLeft(), 0u);
        const std::string screen = console.screen().text();
        EXPECT_NE(screen.find("V DENIKU NENI ZADNE SPOJENI NA PASMU 1296\n"
                              "Hit any key to return to system"),
                  std::string::npos)
            << screen;
    }
}

TEST(ConversionRun, MissingLogIsFileNotFoundAndCreatesNoFile) {
    TempDir dir;
    Conversion conversion("nosuchlog\rJO70AA\rAA");
    EXPECT_THROW(conversion.run(), RunEnded);
    ASSERT_TRUE(conversion.stages.lastError.has_value());
    EXPECT_EQ(conversion.stages.lastError->code(), kFileNotFound);
    EXPECT_STREQ(conversion.stages.lastError->what(), "File not found");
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
    EXPECT_EQ(testing::sheetEntries(readFile("log.abc")).size(), 5u);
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

std::string twoDigits(int value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

std::string threeDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%03d", value % 1000);
    return text;
}

// A log of `qsos` QSO lines, with the page headers, notes, short lines, lone LF line ends and
// items after a comma that a real log holds between them; `tail` after the last QSO line. Each
// QSO line's first 56 columns of the exchange file go into `exchange`, in order.
std::string longLog(int qsos, const std::string& tail, std::vector<std::string>& exchange) {
    const std::string title = "144MHZ TEST  OK1ABC";
    std::string log = title + "\r\n";
    // JUL is no month of the table: its lines keep the month of the line before.
    const char* const months[] = {"Jun", "Jul", "JUL", "Aug"};
    const char* const monthDigits[] = {"06", "07", "07", "08"};
    for (int i = 1; i <= qsos; ++i) {
        if (i % 50 == 1) log += title + "\r\n   Band  Date\r\n\r\n";
        const N6trQso qso{.day = twoDigits(1 + i % 28),
                          .month = months[(i / 700) % 4],
                          .year = "24",
                          .hour = twoDigits(i / 60 % 24),
                          .minute = twoDigits(i % 60),
                          .sentSerial = std::to_string(i % 1000),
                          .call = "OK" + std::to_string(i % 10) + "ABC",
                          .receivedSerial = std::to_string(i * 7 % 1000),
                          .locator = std::string("j") + static_cast<char>('m' + i % 3) +
                                     std::to_string(i % 10) + std::to_string(i / 10 % 10) + "q" +
                                     static_cast<char>('a' + i % 24),
                          .dupeMark = i % 200 == 0 ? "*DUPE*" : "",
                          .points = std::to_string(i % 1200)};
        std::string line = n6trLine(qso);
        // Every 97th QSO follows a note whose comma is followed by digits: no QSO of its own.
        if (i % 97 == 0) line = "; note: QRM, 2 h off\r\n" + line;
        // A line that ends with its locator: no dupe mark, no points.
        if (i % 333 == 0) line.erase(line.find(qso.locator) + qso.locator.size());
        log += line + (i % 5 ? "\r\n" : "\n");
        std::string locator = qso.locator;
        for (char& c : locator) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const bool dupe = !qso.dupeMark.empty() && i % 333 != 0;
        exchange.push_back(qso.day + monthDigits[(i / 700) % 4] + "24 " + qso.hour + qso.minute +
                           " " + qso.call + std::string(11 - qso.call.size(), ' ') + " 599 " +
                           threeDigits(i) + " JO70AA   599 " + threeDigits(i * 7) + "  " + locator +
                           " " + (dupe ? "*DUPE*" : "      "));
    }
    return log + tail;
}

// The cases of a long contest: the conversion takes every QSO line once, in order, across the
// read buffer's ends, whatever stands between the lines.
TEST(ConversionRun, LongLogsWithNotesAndCommaItems) {
    struct Case {
        const char* name;
        int qsos;
        std::string tail;
    };
    const Case cases[] = {
        {"a log ending in a QSO line", 5000, ""},
        {"a log ending in notes", 1100, "\r\n; the end\r\n144MHZ TEST  OK1ABC\r\n"},
        {"one QSO", 1, "\r\n"},
        {"no QSO, only a header", 0, "   Band  Date\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> expected;
        writeFile("log.dat", longLog(c.qsos, c.tail, expected));
        Conversion conversion("log\rJO70AA\rAA");
        conversion.run();

        EXPECT_EQ(conversion.totals.qsoCount, c.qsos);
        std::vector<std::string> exchange = crlfLines(readFile("log.asc"));
        for (std::string& line : exchange) line.resize(expected.front().size());
        EXPECT_EQ(exchange, expected);
        const std::string log = readFile("log.log");
        std::size_t pages = 0;
        for (auto at = log.find("LOG: 144MHZ"); at != std::string::npos;
             at = log.find("LOG: 144MHZ", at + 1)) {
            ++pages;
        }
        EXPECT_EQ(pages, static_cast<std::size_t>((c.qsos + kQsosPerPage - 1) / kQsosPerPage));
        EXPECT_EQ(testing::sheetEntries(readFile("log.abc")).size(),
                  static_cast<std::size_t>(c.qsos));
    }
}

// A long log whose .log fails at its first write: the conversion stops at the QSO it was
// writing, and what it wrote before is what an unlimited run writes.
TEST(ConversionRun, AWriteFailureInALongLogStopsAtTheQsoBeingWritten) {
    TempDir dir;
    std::string log = "144MHZ TEST  OK1ABC\r\n";
    for (int i = 1; i <= 20000; ++i) {
        log += n6trLine({.hour = twoDigits(i / 60 % 24),
                         .minute = twoDigits(i % 60),
                         .sentSerial = threeDigits(i),
                         .call = "OK" + std::to_string(i % 10) + "ABC",
                         .receivedSerial = threeDigits(i * 7),
                         .locator = "JO60AB",
                         .points = "1"}) +
               "\r\n";
    }
    writeFile("log.dat", log);
    Conversion whole("log\rJO70AA\rAN");
    whole.run();
    const std::string wholeExchange = readFile("log.asc");

    Conversion failing("log\rJO70AA\rAN");
    {
        // Below the first block that the .log writes at once, above the .asc's share of it.
        FileSizeLimit limit(kFileBlockSize * 3 / 4);
        EXPECT_THROW(failing.run(), RunEnded);
        ASSERT_TRUE(failing.stages.lastError.has_value());
        EXPECT_EQ(failing.stages.lastError->code(), kDeviceIoError);
        EXPECT_EQ(failing.stages.lastError->file(), "log.log");
        failing.channels.close(Channel::ExchangeOut);
    }
    const std::string exchange = readFile("log.asc");
    const auto lines = static_cast<int>(std::count(exchange.begin(), exchange.end(), '\n'));
    EXPECT_GT(lines, 1000);
    EXPECT_LT(lines, 2000);
    EXPECT_EQ(exchange, wholeExchange.substr(0, exchange.size()));
    // The failing write is that of the QSO after the last exchange line (in this log, not a page
    // footer's), and the counter shows that QSO.
    EXPECT_EQ(failing.console.screen().rowText(10).substr(34, 3), threeDigits(lines + 1))
        << lines << " lines";
}

}  // namespace
}  // namespace vhfedi
