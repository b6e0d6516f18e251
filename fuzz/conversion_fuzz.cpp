// Fuzz target: the whole conversion stage on arbitrary <name>.dat bytes. The first byte picks
// the answers of the start dialogue; the rest is the log. The three files must agree with each
// other and keep their fixed forms whatever the log holds.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/conversion_run.h"
#include "dupes/dupe_sheet.h"
#include "run/run_loop.h"
#include "scratch_folder.h"
#include "support/dupe_sheet_entries.h"
#include "support/scripted_console.h"
#include "textfiles/channels.h"
#include "textfiles/runtime_error.h"
#include "textfiles/text.h"

namespace vhfedi::fuzzing {
namespace {

const std::string kStarRule(76, '*');
const std::string kFooterStart = std::string(43, ' ') + "sum of points: ";
constexpr std::string_view kColumnTitles =
    "DATE    LOC    CALL          SENT          RECEIVED         POINTS   REM";
constexpr std::size_t kPointsPerPageWidth = 6;

// Own locators as typed: a longer one is asked again, and the one after it taken.
constexpr std::string_view kOwnLocators[] = {"JO70EC", "aa00aa", "RR99XX", "jo70ec12\r jo70ec "};

std::string startKeys(unsigned flags) {
    std::string keys = "f\r";
    keys += kOwnLocators[(flags >> 2) & 3];
    keys += '\r';
    keys += (flags & 1) ? 'a' : 'N';  // measure the distances
    keys += (flags & 2) ? 'A' : 'x';  // fill the dupe sheet
    return keys;
}

[[noreturn]] void fail() {
    std::abort();
}

void require(bool condition) {
    if (!condition) fail();
}

std::int64_t numberAfter(std::string_view line, std::string_view prefix,
                         std::string_view suffix = {}) {
    require(line.starts_with(prefix));
    line.remove_prefix(prefix.size());
    std::int64_t number = 0;
    const std::size_t length = numberItemAt(line, number);
    require(length > 0 && line.substr(length) == suffix);
    return number;
}

std::int64_t integerOf(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    require(error == std::errc() && end == text.data() + text.size());
    return number;
}

// One line per QSO, every field in its columns.
void checkExchangeFile(const Run& run, const std::vector<std::string_view>& lines) {
    require(static_cast<std::int64_t>(lines.size()) == run.totals.qsoCount);
    for (const std::string_view line : lines) {
        require(line.size() == 69);
        for (const std::size_t column : {7, 12, 24, 32, 39, 40, 41, 49, 50, 57, 64}) {
            require(line[column - 1] == ' ');
        }
        // A serial is a blank and three characters, or four digits from 1000 to 9999.
        for (const std::size_t column : {28, 45}) {
            const std::string_view serial = line.substr(column - 1, 4);
            const bool fourDigits = serial[0] >= '1' && serial[0] <= '9' &&
                                    std::all_of(serial.begin(), serial.end(),
                                                [](char c) { return c >= '0' && c <= '9'; });
            require(serial[0] == ' ' || fourDigits);
        }
        require(line.substr(32, 6) == std::string_view(run.answers.ownLocator).substr(0, 6));
        const std::string_view remark = line.substr(57, 6);
        require(remark == "*DUPE*" || remark == "      ");
    }
}

std::int64_t exchangePoints(std::string_view exchange) {
    return integerOf(exchange.substr(64, 5));
}

// A QSO line of the log holds the same QSO as its exchange line; the date and the hour only
// when they differ from the previous QSO of the page. The received locator has as many
// characters as the log line took, so the points and the remark are found from the end.
void checkQsoLine(const Run& run, std::string_view line, std::string_view exchange,
                  std::string_view previous) {
    const bool showDate = previous.empty() || exchange.substr(0, 6) != previous.substr(0, 6);
    const bool showHour = previous.empty() || exchange.substr(7, 2) != previous.substr(7, 2);
    require(line.substr(0, 7) == (showDate ? std::string(exchange.substr(0, 6)) + " " : "       "));
    require(line.substr(7, 2) == (showHour ? exchange.substr(7, 2) : "  "));
    require(line.substr(9, 5) == "." + std::string(exchange.substr(9, 2)) + "  ");
    require(line.substr(14, 12) == exchange.substr(12, 12));  // call and a blank
    require(line.substr(26, 8) == exchange.substr(24, 8));    // sent field and a blank
    const std::string own = previous.empty() ? run.answers.ownLocator + "   " : std::string(9, ' ');
    require(line.substr(34, own.size()) == own);
    const std::string_view rest = line.substr(34 + own.size());
    require(rest.substr(0, 7) == exchange.substr(41, 7) && rest.substr(7, 1) == " ");
    const std::string_view tail = rest.substr(8);
    require(tail.size() >= 16 && tail.size() <= 22);
    const std::size_t locatorLength = tail.size() - 16;
    std::string locator(tail.substr(0, locatorLength));
    locator.resize(6, ' ');
    require(locator == exchange.substr(50, 6));
    require(integerOf(tail.substr(locatorLength, 7)) == exchangePoints(exchange));
    require(tail.substr(locatorLength + 7) == "   " + std::string(exchange.substr(57, 6)));
}

// Pages of 30 QSOs (the last one fewer) whose lines match the exchange file, footers whose sums
// add up, then the statistics.
void checkLog(const Run& run, const std::vector<std::string_view>& exchange) {
    std::vector<std::string_view> lines;
    const std::string text = readFile("f.log");
    require(splitCrLfLines(text, lines));
    require(lines.size() >= 9);

    std::int64_t exchangeTotal = 0;
    for (const std::string_view line : exchange) exchangeTotal += exchangePoints(line);
    const auto stats = lines.end() - 7;
    require(stats[0] == "\f" && stats[1] == kStarRule);
    require(numberAfter(stats[2], "POCET QSO CELKEM: ") == run.totals.qsoCount);
    const std::int64_t valid = numberAfter(stats[3], "POCET PLATNYCH QSO: ");
    require(valid == run.totals.validCount && valid <= run.totals.qsoCount);
    const std::int64_t total = numberAfter(stats[4], "CELKEM: ", " BODU");
    require(total == exchangeTotal);
    numberAfter(stats[5], "PRUMER: ", " km/QSO");
    require(stats[6].starts_with("ODX  ") && stats[6].ends_with(" km"));

    const std::string header = "LOG: " + run.totals.logTitle + "    BAND: ";
    std::size_t qso = 0;
    std::int64_t headers = 0;
    std::int64_t footers = 0;
    std::int64_t pageSums = 0;
    for (auto line = lines.begin(); line != stats; ++line) {
        if (line->starts_with(header)) ++headers;
        if (*line == kColumnTitles) {
            // The page's QSO lines, each followed by its line of blanks, up to the footer.
            require(qso % kQsosPerPage == 0);
            std::string_view previous;
            for (++line; *line != kStarRule; line += 2) {
                require(qso < exchange.size() && line[1] == kBlankLine);
                checkQsoLine(run, *line, exchange[qso], previous);
                previous = exchange[qso++];
            }
        }
        if (!line->starts_with(kFooterStart)) continue;
        // The star rule above, the form feed line below, the running total after the slash.
        require(line != lines.begin() && line[-1] == kStarRule && line[1] == "\f");
        ++footers;
        const std::string_view rest = line->substr(kFooterStart.size());
        require(rest.size() > kPointsPerPageWidth);
        pageSums += integerOf(rest.substr(0, kPointsPerPageWidth));
        require(numberAfter(rest.substr(kPointsPerPageWidth), " / ") == pageSums);
    }
    const std::int64_t fullPages = run.totals.qsoCount / kQsosPerPage;
    const std::int64_t pages = (run.totals.qsoCount + kQsosPerPage - 1) / kQsosPerPage;
    require(qso == exchange.size());
    require(headers == pages);
    require(footers >= std::max<std::int64_t>(pages, 1) && footers <= fullPages + 1);
    require(pageSums == total);
}

// Every QSO entered when asked for, grouped by call with the repeats marked, on full pages.
void checkDupeSheet(const Run& run) {
    std::vector<std::string_view> lines;
    const std::string text = readFile("f.abc");
    require(splitCrLfLines(text, lines));
    const std::vector<std::string> entries = testing::sheetEntries(text);
    require(static_cast<std::int64_t>(entries.size()) ==
            (run.answers.processDupes ? run.totals.qsoCount : 0));
    const std::size_t pages = std::max<std::size_t>(
        1, (entries.size() + DupeSheet::kEntriesPerPage - 1) / DupeSheet::kEntriesPerPage);
    std::size_t page = 0;
    for (const std::string_view line : lines) {
        const std::string next = run.totals.logTitle + "  DUPE LOG                        PAGE   " +
                                 std::to_string(page + 1) + " ";
        if (line == next) ++page;
    }
    require(page == pages && lines.back() == "\f");
    if (!run.answers.processDupes) require(lines.size() == 4 && lines[2].empty());

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool lastOfCall =
            i + 1 == entries.size() || entries[i].compare(0, 11, entries[i + 1], 0, 11) != 0;
        if (i + 1 < entries.size()) require(entries[i].compare(0, 11, entries[i + 1], 0, 11) <= 0);
        require(entries[i].size() == (lastOfCall ? 14u : 16u));
    }
}

// The first and last dates are those of the exchange file's first and last lines; every QSO is
// counted on one band, and each band, without blanks, once.
void checkDatesAndBands(const Run& run, const std::vector<std::string_view>& exchange) {
    const ConversionTotals& totals = run.totals;
    if (exchange.empty()) {
        require(totals.firstDate.empty() && totals.lastDate.empty() && totals.bands.empty());
        return;
    }
    require(totals.firstDate == exchange.front().substr(0, 6));
    require(totals.lastDate == exchange.back().substr(0, 6));
    std::int64_t counted = 0;
    for (std::size_t i = 0; i < totals.bands.size(); ++i) {
        const BandCount& band = totals.bands[i];
        require(!band.band.empty() && band.band.find(' ') == std::string::npos && band.qsos > 0);
        for (std::size_t j = 0; j < i; ++j) require(totals.bands[j].band != band.band);
        counted += band.qsos;
    }
    require(counted == totals.qsoCount);
}

}  // namespace
}  // namespace vhfedi::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vhfedi;
    using namespace vhfedi::fuzzing;
    static const ScratchFolder folder;
    if (size == 0) return 0;
    const ScratchFolder::Inside inside(folder);
    writeFile("f.dat", std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

    ScriptedConsole console(startKeys(data[0]));
    Channels channels;
    Run run(console, channels);
    try {
        runSteps(run, Step::StartDialogue, Step::BandQuestion);
    } catch (const RunEnded&) {
        // Logged points too large for a QSO's points end the run with the fatal report; no
        // other error can come from a log on a healthy disk.
        if (!run.lastError || run.lastError->code() != kOverflow) fail();
        return 0;
    }
    const std::string exchangeText = readFile("f.asc");
    std::vector<std::string_view> exchange;
    require(splitCrLfLines(exchangeText, exchange));
    checkExchangeFile(run, exchange);
    checkDatesAndBands(run, exchange);
    checkLog(run, exchange);
    checkDupeSheet(run);
    return 0;
}
