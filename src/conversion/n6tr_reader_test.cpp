// The N6TR reader: which lines are QSOs, the start column, the fields and their rules.
#include "conversion/n6tr_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "support/files.h"
#include "textfiles/channels.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {
namespace {

// A QSO line laid out as N6TR writes it, the band prefix first, every field at its offset.
// Positions after S: 1 mode, 5 day, 8 month, 12 year, 15 hour, 18 minute, 21 sent serial,
// 27 call, 42 sent report, 47 received report, 51 received serial, 57 locator, 66 dupe mark,
// 74 points.
constexpr const char* k144Line =
    "2CW  12-Jun-99 14:23   17  OK1KHL/P       599  579  123  jo70ab   *DUPE*   143";

TEST(FindStartColumn, BandPrefixLength) {
    struct Case {
        const char* line;
        std::optional<int> s;
    } cases[] = {
        {"2CW  12-Jun-99", 1},
        {"6SSB 12-Jun-99", 1},
        {"432CW  12-Jun-99", 3},
        {"432DIG 12-Jun-99", 3},
        {"222FM 12-Jun-99", 3},
        {"2 CW 12-Jun-99", 2},    // blanks do not count
        {"2@CW 12-Jun-99", 2},    // code 64 does not count
        {"2\xC9X 12-Jun-99", 1},  // 8-bit codes count
        {"2XX 12-Jun-99", 1},     // a mode the mend does not know keeps the rule's column
        // Microwave codes: the prefix runs up to the mode text.
        {"1GHCW  12-Jun-99", 3},
        {"2GHSSB 12-Jun-99", 3},
        {"3GHFM  12-Jun-99", 3},
        {"5GHDIG 12-Jun-99", 3},
        {"10GCW  12-Jun-99", 3},
        {"24GSSB 12-Jun-99", 3},
        // No start column at all.
        {"1234 CW 12-Jun-99", std::nullopt},
        {"144 MHz", std::nullopt},
        {"12", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(findStartColumn(c.line), c.s) << c.line;
}

TEST(IsQsoCandidate, SkipsEmptyNonDigitAndTitleLines) {
    struct Case {
        const char* line;
        const char* title;
        bool candidate;
    } cases[] = {
        {"2CW  12-Jun-99", "OK1KHL FIELD DAY", true},
        {"", "OK1KHL FIELD DAY", false},
        {"Band   Date", "OK1KHL FIELD DAY", false},
        {";note 2CW", "OK1KHL FIELD DAY", false},
        {"144MHZ POLNI DEN 2024", "144MHZ POLNI DEN 2024", false},
        {"144MHZ PAGE 2", "144MHZ POLNI DEN 2024", false},  // the first four characters decide
        {"14", "14", false},                                // a short title compares as itself
        {"14xx", "14", true},
        {"2CW", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isQsoCandidate(c.line, c.title), c.candidate) << c.line << " / " << c.title;
    }
}

TEST(MonthDigitsFor, MonthTableIsExact) {
    const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* digits[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(monthDigitsFor(names[i]), digits[i]) << names[i];
    for (const char* other : {"JUN", "jun", "Ju", "June", ""}) {
        EXPECT_EQ(monthDigitsFor(other), std::nullopt) << other;
    }
}

TEST(MapBand, SixAndTwoMetresAreNamedInMegahertz) {
    struct Case {
        const char* prefix;
        const char* band;
    } cases[] = {
        {"2", "  144"},   {"6", "   50"},   {"2 ", "  144"}, {"432", "432  "},
        {"1GH", "1GH  "}, {"10G", "10G  "}, {"", "     "},   {"222222", "22222"},
    };
    for (const Case& c : cases) EXPECT_EQ(mapBand(c.prefix), c.band) << c.prefix;
}

TEST(SerialDigits, ThreeDigitsByTheThousandRuleFourFrom1000To9999) {
    struct Case {
        const char* text;
        const char* digits;
    } cases[] = {
        {"7", "007"},       {"   7", "007"},  {"123", "123"},    {"999", "999"},
        {"", "000"},        {"abc", "000"},   {"12.5", "012"},   {"12.6", "013"},
        {"1000", "1000"},   {"1043", "1043"}, {"1234", "1234"},  {"9999", "9999"},
        {"1043.6", "1044"},  // read as a number, rounded to its four digits
        {"10000", "100"},    // 11000 keeps its second to fourth characters, as before
        {"-5", "95"},        // 995 by the thousand rule
        {"0123", "123"},     // a leading zero: below 1000
        {"0000", "000"},    {" 12 ", "012"},  {"01043", "1043"}, {"123456789012", "234"},
        {"0999", "999"},    {"10043", "104"}, {"1e4", "100"},    {"9d9", "000"},
        {"+5", "005"},      {"12.7", "013"},  {".5", "000"},     {"2.5", "002"},
        {"1e3", "1000"},    {"1E3", "1000"},  {"2d2", "200"},    {"2D2", "200"},
        {"1.e2", "100"},    {"-5e3", "400"},  {"5 5", "005"},    {"12ab", "012"},
        {"1e", "001"},  // an exponent letter without digits ends the number
        {"-1000", ""},  // 0 by the thousand rule: no digits after the first
        {"-990", "0"},      {"-0", "000"},    {"999.6", "000"},  {"9999.4", "099"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(serialDigits(c.text), c.digits) << c.text;
        // The same digits in a QSO line's four-character serial field, after the report.
        const std::string text = c.text;
        if (text.size() > 4) continue;
        std::string line = k144Line;
        line.replace(21, 4, std::string(4 - text.size(), ' ') + text);
        MonthDigits month;
        std::string digits = c.digits;
        if (digits.size() < 4) digits = " " + digits + std::string(3 - digits.size(), ' ');
        EXPECT_EQ(parseQsoLine(line, 1, month).sentField, "599" + digits) << c.text;
    }
}

// Every serial a four-character field can hold as digits, blank- or zero-filled, against the
// rule worked in whole numbers: 1000 to 9999 as they are, any other the three digits after the
// first of serial + 1000.
TEST(SerialDigits, EveryFourDigitFieldByTheRule) {
    for (int serial = 0; serial <= 9999; ++serial) {
        const std::string expected =
            serial >= 1000 ? std::to_string(serial) : std::to_string(serial + 1000).substr(1);
        char blankFilled[5];
        char zeroFilled[5];
        std::snprintf(blankFilled, sizeof blankFilled, "%4d", serial);
        std::snprintf(zeroFilled, sizeof zeroFilled, "%04d", serial);
        EXPECT_EQ(serialDigits(blankFilled), expected) << blankFilled;
        EXPECT_EQ(serialDigits(zeroFilled), expected) << zeroFilled;
    }
}

// A serial too large for a number text is an overflow, in a QSO line's field as well.
TEST(SerialDigits, HugeSerialsAreAnOverflow) {
    for (const char* text : {"9e99", "9D99", "1e19", "9e18", "9e999"}) {
        try {
            serialDigits(text);
            ADD_FAILURE() << text << " gave digits";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.code(), kOverflow) << text;
        }
        if (std::string_view(text).size() > 4) continue;
        std::string line = k144Line;
        line.replace(21, 4, text);
        MonthDigits month;
        try {
            parseQsoLine(line, 1, month);
            ADD_FAILURE() << text << " gave a record";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.code(), kOverflow) << text;
        }
    }
}

TEST(ParseQsoLine, FieldsAtTheirOffsetsOnEveryBandAndShape) {
    struct Case {
        const char* line;
        const char* band;
        const char* date;  // day, month, year
        const char* month;
        const char* hour;
        const char* minute;
        const char* call;
        const char* sent;
        const char* received;
        const char* locator;
        bool dupe;
        const char* points;
    } cases[] = {
        {k144Line, "  144", "120699", "06", "14", "23", "OK1KHL/P   ", "599 017", "579 123",
         "JO70AB", true, " 143"},
        {"432CW  03-Sep-99 07:05    5  DL0GTH         599  599 1234  JO50VP            193",
         "432  ", "030999", "09", "07", "05", "DL0GTH     ", "599 005", "5991234", "JO50VP", false,
         " 193"},
        // One character short of every field whole: the points field is cut at the line's end.
        {"432CW  03-Sep-99 07:05    5  DL0GTH         599  599 1234  JO50VP            19", "432  ",
         "030999", "09", "07", "05", "DL0GTH     ", "599 005", "5991234", "JO50VP", false, " 19"},
        {"1GHSSB 03-Sep-99 07:05    5  OK1KIR         59   55    12  JO60JJ            110",
         "1GH  ", "030999", "09", "07", "05", "OK1KIR     ", "59  005", "55  012", "JO60JJ", false,
         " 110"},
        // A serial field is four characters wide; a short line gives a short locator.
        {"6SSB 03-Sep-99 07:05 12345 OK1AB          59   59        jo7", "   50", "030999", "09",
         "07", "05", "OK1AB      ", "59 1234", "59  000", "JO7", false, ""},
        {"2CW  03-Sep-99 07:05    5  OK1AB", "  144", "030999", "09", "07", "05", "OK1AB      ",
         "    005", "    000", "", false, ""},
        {"2CW  03-Sep-99 07:05    5  OK1AB          599  599    1  JO70AA   *DUPE", "  144",
         "030999", "09", "07", "05", "OK1AB      ", "599 005", "599 001", "JO70AA", false, ""},
    };
    for (const Case& c : cases) {
        MonthDigits month;
        const QsoRecord r = parseQsoLine(c.line, *findStartColumn(c.line), month);
        EXPECT_EQ(r.band, c.band) << c.line;
        EXPECT_EQ(r.date, c.date) << c.line;
        EXPECT_EQ(month, c.month) << c.line;
        EXPECT_EQ(r.hour, c.hour) << c.line;
        EXPECT_EQ(r.minute, c.minute) << c.line;
        EXPECT_EQ(r.call, c.call) << c.line;
        EXPECT_EQ(r.sentField, c.sent) << c.line;
        EXPECT_EQ(r.receivedField, c.received) << c.line;
        EXPECT_EQ(r.locator, c.locator) << c.line;
        EXPECT_EQ(r.dupeMarked, c.dupe) << c.line;
        EXPECT_EQ(r.loggedPoints, c.points) << c.line;
    }
}

TEST(ParseQsoLine, UnknownMonthKeepsThePreviousDigits) {
    MonthDigits month;
    // Before any month is known the date has blanks in its place.
    EXPECT_EQ(parseQsoLine("2CW  30-JUN-99 23:59", 1, month).date, "30  99");
    EXPECT_EQ(parseQsoLine("2CW  30-Jun-99 23:59", 1, month).date, "300699");
    EXPECT_EQ(parseQsoLine("2CW  01-JUL-99 00:01", 1, month).date, "010699");
    EXPECT_EQ(parseQsoLine("2CW  01-Jul-99 00:01", 1, month).date, "010799");
    EXPECT_EQ(month, "07");
    // A line that ends in the day keeps every part of the date in its columns.
    EXPECT_EQ(parseQsoLine("2CW  1", 1, month).date, "1 07  ");
}

// The QSO lines nextQsoLine finds in a log file, each with its start column.
std::vector<std::pair<std::string, int>> qsoLinesOf(const std::string& file) {
    testing::writeFile("log.dat", file);
    Channels channels;
    channels.openForInput("log.dat", Channel::Dat);
    const std::string title = channels.readItem(Channel::Dat);
    std::string line;
    std::vector<std::pair<std::string, int>> found;
    InputFile& input = channels.input(Channel::Dat);
    while (const auto s = nextQsoLine(input, title, line)) found.emplace_back(line, *s);
    EXPECT_TRUE(channels.atEnd(Channel::Dat));
    return found;
}

TEST(NextQsoLine, PassesOverEverythingButQsoLines) {
    testing::TempDir dir;
    const std::vector<std::pair<std::string, int>> expected{
        {"2CW  12-Jun-99 first", 1}, {"6SSB quoted", 1}, {"432CW last", 3}};
    EXPECT_EQ(qsoLinesOf("144MHZ CONTEST\r\n"
                         "\r\n"
                         "   Band  Date\r\n"
                         "  2CW  12-Jun-99 first\r\n"
                         "144MHZ CONTEST page 2\r\n"
                         "1234 points claimed\n"
                         "12\r"
                         "\"6SSB quoted\" and more\r\n"
                         "432CW last"),
              expected);
}

// A note with a comma once gave a QSO of the text after the comma; an item after a comma is
// never a line of its own, wherever the comma stands and whatever the item holds.
TEST(NextQsoLine, AnItemAfterACommaIsNeverAQso) {
    testing::TempDir dir;
    const std::string qso = "2CW  12-Jun-99 14:23";
    struct Case {
        const char* why;
        std::string lines;  // between the title line and a last QSO line
        std::vector<std::pair<std::string, int>> found;
    } cases[] = {
        {"a digit after the comma", "; rain, 2 hours off the air\r\n", {}},
        {"two commas, digits after each", "; QRT, 2 h, 07  generator broken\r\n", {}},
        {"a comma between digits", "; power 1,5 kW\r\n", {}},
        {"a band and mode after the comma", "; note,2CW  12-Jun-99 14:23\r\n", {}},
        {"after a quoted item", "\"; a \"quoted\" note\", 432CW  12-Jun-99\r\n", {}},
        {"a QSO line cut at its comma is still read", qso + ", 2 more\r\n", {{qso, 1}}},
        {"a quoted QSO line, then a comma", "\"" + qso + "\", 6SSB\r\n", {{qso, 1}}},
        {"a line ending in a comma: the next line is whole",
         "; note,\r\n" + qso + "\r\n",
         {{qso, 1}}},
        {"lone CR and LF line ends", "; a,2CW\r; b,6CW\n" + qso + "\n", {{qso, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, int>> expected = c.found;
        expected.emplace_back("432CW last", 3);
        EXPECT_EQ(qsoLinesOf("TITLE\r\n" + c.lines + "432CW last\r\n"), expected) << c.why;
    }
    const std::vector<std::pair<std::string, int>> none;
    EXPECT_EQ(qsoLinesOf("TITLE, 2CW  12-Jun-99 on the title's line\r\n"), none);
    EXPECT_EQ(qsoLinesOf("\"TITLE, quoted\", 2CW  12-Jun-99\r\n"), none);
    // The last item of a file without a line end, after a comma.
    EXPECT_EQ(qsoLinesOf("TITLE\r\n; the end, 2CW  12-Jun-99"), none);
}

TEST(NextQsoLine, LinesAcrossTheReadBuffersComeWhole) {
    testing::TempDir dir;
    std::string file = "TITLE\r\n";
    std::vector<std::string> lines;
    for (int i = 0; file.size() < 2 * kFileBlockSize; ++i) {  // past the end of the first read
        lines.push_back("2CW  12-Jun-99 14:23 " + std::to_string(i) +
                        std::string(40 + i % 37, 'x'));
        file += "  " + lines.back() + (i % 2 ? "\r\n" : "\n");
    }
    testing::writeFile("log.dat", file);
    Channels channels;
    channels.openForInput("log.dat", Channel::Dat);
    const std::string title = channels.readItem(Channel::Dat);
    std::string line;
    std::vector<std::string> found;
    InputFile& input = channels.input(Channel::Dat);
    while (nextQsoLine(input, title, line)) found.emplace_back(line);
    EXPECT_EQ(found, lines);
}

}  // namespace
}  // namespace vhfedi
