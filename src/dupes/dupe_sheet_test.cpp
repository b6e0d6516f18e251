// The dupe sheet: its order and marks against the list kept by sorting in each QSO as it
// comes, and the sheet's pages against lines written out by hand.
#include "dupes/dupe_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

#include "support/dupe_sheet_entries.h"
#include "support/files.h"
#include "textfiles/channels.h"

namespace vhfedi {
namespace {

using testing::readFile;
using testing::sheetEntries;
using testing::TempDir;

struct Qso {
    std::string call;  // 11 characters
    std::string serial;
};

std::string callField(std::string call) {
    call.resize(11, ' ');
    return call;
}

bool lessByCode(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// The call list as it grows when each QSO is sorted in on arrival: at the first entry with the
// same call (marked "*D") or the first greater entry, else at the end.
std::vector<std::string> insertOneByOne(const std::vector<Qso>& qsos) {
    std::vector<std::string> list;
    for (const Qso& qso : qsos) {
        std::string entry = qso.call + qso.serial;
        std::size_t at = list.size();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (entry.compare(0, 11, list[i], 0, 11) == 0) {
                entry += "*D";
                at = i;
                break;
            }
            if (lessByCode(entry, list[i])) {
                at = i;
                break;
            }
        }
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), entry);
    }
    return list;
}

std::string writtenSheet(DupeSheet& sheet, const std::string& title) {
    TempDir dir;
    Channels channels;
    sheet.writeSheet(channels, "log.abc", title);
    EXPECT_FALSE(channels.isOpen(Channel::DupeSheet));
    return readFile("log.abc");
}

DupeSheet sheetOf(const std::vector<Qso>& qsos) {
    DupeSheet sheet;
    for (const Qso& qso : qsos) sheet.addQso(qso.call, qso.serial);
    return sheet;
}

// The entries as the written sheet shows them, in sheet order.
std::vector<std::string> entriesOf(DupeSheet sheet) {
    return sheetEntries(writtenSheet(sheet, "LOG"));
}

TEST(DupeSheet, OrderAndMarksOfRepeatedCalls) {
    struct Case {
        const char* name;
        std::vector<Qso> qsos;
        std::vector<std::string> sheet;
    } cases[] = {
        {"three QSOs of one call, the newest first",
         {{callField("OK1KHL"), "005"}, {callField("OK1KHL"), "010"}, {callField("OK1KHL"), "020"}},
         {"OK1KHL     020*D", "OK1KHL     010*D", "OK1KHL     005"}},
        {"a repeat goes in front of its group whatever its serial",
         {{callField("OK1KHL"), "900"}, {callField("OK1KHL"), "001"}},
         {"OK1KHL     001*D", "OK1KHL     900"}},
        {"the call without a suffix before the portable one",
         {{callField("OK1KHL/P"), "001"}, {callField("OK1KHL"), "002"}},
         {"OK1KHL     002", "OK1KHL/P   001"}},
        {"character codes: digits before capitals, capitals before small and 8-bit letters",
         {{callField("ok1a"), "001"},
          {callField("OK1A"), "002"},
          {callField("9A1A"), "003"},
          {callField("\xC8S5A"), "004"},
          {callField("DL0X"), "005"}},
         {"9A1A       003", "DL0X       005", "OK1A       002", "ok1a       001",
          "\xC8S5A       004"}},
        {"serials of one call are not sorted",
         {{callField("DL0X"), "003"}, {callField("DL0X"), "001"}, {callField("DL0X"), "002"}},
         {"DL0X       002*D", "DL0X       001*D", "DL0X       003"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entriesOf(sheetOf(c.qsos)), c.sheet) << c.name;
        EXPECT_EQ(insertOneByOne(c.qsos), c.sheet) << c.name;
    }
}

TEST(DupeSheet, SameOrderAsSortingInEachQsoOnArrival) {
    std::mt19937 random(20240706);
    const std::vector<std::string> calls = {"OK1KHL", "OK1KHL/P",     "OK1KH",        "DL0GTH",
                                            "9A1CAL", "S51ZO",        "ok1khl",       "OK1KHL/M",
                                            "\xC8X1", "OK1KHLXXXXXX", "OK1KHLXXXXXY", ""};
    for (int round = 0; round < 20; ++round) {
        std::vector<Qso> qsos;
        const int n = 1 + static_cast<int>(random() % 700);
        for (int i = 0; i < n; ++i) {
            char serial[4];
            std::snprintf(serial, sizeof serial, "%03u", static_cast<unsigned>(random() % 1000));
            qsos.push_back({callField(calls[random() % calls.size()]), serial});
        }
        ASSERT_EQ(entriesOf(sheetOf(qsos)), insertOneByOne(qsos)) << "round " << round;
    }
}

// A log written out halfway and then entered further: the QSOs entered after the writing still
// go in front of their call's earlier ones.
TEST(DupeSheet, LongLogEnteredFurtherAfterWriting) {
    std::mt19937 random(7);
    const std::vector<std::string> calls = {"OK1KHL", "OK1KHL/P", "OK2A", "OK1KH", "DL0GTH", ""};
    std::vector<Qso> qsos;
    for (int i = 0; i < 9000; ++i) {
        qsos.push_back({callField(calls[random() % calls.size()]), std::to_string(100 + i % 900)});
    }
    const auto half = qsos.begin() + 5000;
    DupeSheet sheet = sheetOf({qsos.begin(), half});
    writtenSheet(sheet, "LOG");
    for (auto qso = half; qso != qsos.end(); ++qso) sheet.addQso(qso->call, qso->serial);
    EXPECT_EQ(entriesOf(sheet), insertOneByOne(qsos));
}

// Entries numbered in sheet order: call C0001, C0002 ... with the serial of their number.
std::vector<Qso> numberedQsos(int count) {
    std::vector<Qso> qsos;
    for (int i = count; i >= 1; --i) {  // entered backwards: the sheet sorts them
        char call[16], serial[8];
        std::snprintf(call, sizeof call, "C%04d", i);
        std::snprintf(serial, sizeof serial, "%03d", i % 1000);
        qsos.push_back({callField(call), serial});
    }
    return qsos;
}

// The head of page n of a sheet titled "LOG".
std::string pageHead(int page) {
    return "LOG  DUPE LOG                        PAGE   " + std::to_string(page) + " ";
}
const std::string kStars(75, '*');
const std::string kPageEnd(71, ' ');  // the last line of every page but the last

// Entries run down each column of 50 rows, four columns a page (text columns 1, 20, 40, 60). A
// full row ends its own line; a partial one is ended by the next row or by the sheet's end.
TEST(DupeSheet, PagesOfFiftyRowsAndFourColumns) {
    struct Case {
        int count;
        std::size_t lines;                                      // lines of the file
        std::vector<std::pair<std::size_t, std::string>> some;  // line (from 0), its text
    } cases[] = {
        {50,
         53,
         {{0, pageHead(1)},
          {1, kStars},
          {2, "C0001      001"},
          {51, "C0050      050"},
          {52, "\f"}}},
        {51,
         53,
         {{2, "C0001      001     C0051      051"},
          {3, "C0002      002"},
          {51, "C0050      050"},
          {52, "\f"}}},
        {199,
         53,
         {{2, "C0001      001     C0051      051      C0101      101      C0151      151"},
          {50, "C0049      049     C0099      099      C0149      149      C0199      199"},
          {51, "C0050      050     C0100      100      C0150      150"},
          {52, "\f"}}},
        // A full last row has ended its line: the end of the sheet leaves an empty one.
        {200,
         54,
         {{51, "C0050      050     C0100      100      C0150      150      C0200      200"},
          {52, ""},
          {53, "\f"}}},
        {201,
         58,
         {{2, "C0001      001     C0051      051      C0101      101      C0151      151"},
          {51, "C0050      050     C0100      100      C0150      150      C0200      200"},
          {52, kPageEnd},
          {53, "\f"},
          {54, pageHead(2)},
          {55, kStars},
          {56, "C0201      201"},
          {57, "\f"}}},
        {400,
         108,
         {{52, kPageEnd},
          {53, "\f"},
          {54, pageHead(2)},
          {56, "C0201      201     C0251      251      C0301      301      C0351      351"},
          {105, "C0250      250     C0300      300      C0350      350      C0400      400"},
          {106, ""},
          {107, "\f"}}},
        {401,
         112,
         {{106, kPageEnd},
          {107, "\f"},
          {108, pageHead(3)},
          {109, kStars},
          {110, "C0401      401"},
          {111, "\f"}}},
        {1234,
         361,
         {{322, kPageEnd},
          {323, "\f"},
          {324, pageHead(7)},
          {325, kStars},
          {326, "C1201      201"},
          {359, "C1234      234"},
          {360, "\f"}}},
    };
    for (const Case& c : cases) {
        DupeSheet sheet = sheetOf(numberedQsos(c.count));
        const std::vector<std::string> lines = testing::crlfLines(writtenSheet(sheet, "LOG"));
        ASSERT_EQ(lines.size(), c.lines) << c.count;
        for (const auto& [line, text] : c.some)
            EXPECT_EQ(lines[line], text) << c.count << ", line " << line;
    }
}

// Whole sheets of a few calls: the page head carries the log title as it stands.
TEST(DupeSheet, SmallSheetsWhole) {
    struct Case {
        const char* name;
        std::vector<Qso> qsos;
        std::string title;
        std::string file;
    } cases[] = {
        {"an empty sheet is one page without calls",
         {},
         "FIELD DAY",
         "FIELD DAY  DUPE LOG                        PAGE   1 \r\n" + kStars + "\r\n\r\n\f\r\n"},
        {"one entry under an empty title",
         {{callField("OK1KHL"), "001"}},
         "",
         "  DUPE LOG                        PAGE   1 \r\n" + kStars +
             "\r\nOK1KHL     001\r\n\f\r\n"},
        {"repeated calls with their marks",
         {{callField("OK1KHL"), "005"},
          {callField("DL0X"), "001"},
          {callField("OK1KHL"), "010"},
          {callField("OK1KHL"), "020"}},
         "LOG",
         pageHead(1) + "\r\n" + kStars +
             "\r\n"
             "DL0X       001\r\n"
             "OK1KHL     020*D\r\n"
             "OK1KHL     010*D\r\n"
             "OK1KHL     005\r\n"
             "\f\r\n"},
    };
    for (const Case& c : cases) {
        DupeSheet sheet = sheetOf(c.qsos);
        EXPECT_EQ(writtenSheet(sheet, c.title), c.file) << c.name;
    }
}

}  // namespace
}  // namespace vhfedi
