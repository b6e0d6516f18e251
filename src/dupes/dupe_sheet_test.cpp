// The dupe sheet: its order and marks against the list kept by sorting in each QSO as it
// comes, and the sheet's pages against a plain rendering of the page rules.
#include "dupes/dupe_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/files.h"
#include "textfiles/channels.h"

namespace vhfedi {
namespace {

using testing::readFile;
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

// The sheet file drawn from the page rules: 50 rows of 4 columns (text columns 1, 20, 40, 60)
// running down each column, a full row ending its own line, a partial one ended by the next.
std::string renderSheet(const std::vector<std::string>& list, const std::string& title) {
    const std::size_t starts[] = {1, 20, 40, 60};
    std::string out;
    std::size_t before = 0;
    for (int page = 1;; ++page) {
        out += title + "  DUPE LOG                        PAGE   " + std::to_string(page) + " \r\n";
        out += std::string(75, '*') + "\r\n";
        bool open = false;
        for (std::size_t row = 1; row <= 50; ++row) {
            std::string text;
            int entries = 0;
            for (std::size_t column = 0; column < 4; ++column) {
                const std::size_t position = before + row + 50 * column;
                if (position > list.size()) break;
                text.resize(starts[column] - 1, ' ');
                text += list[position - 1];
                ++entries;
            }
            if (entries == 0) break;
            if (open) out += "\r\n";
            out += text;
            open = entries < 4;
            if (!open) out += "\r\n";
        }
        if (list.size() > before + 200) {
            out += std::string(71, ' ') + "\r\n\f\r\n";
            before += 200;
            continue;
        }
        return out + "\r\n\f\r\n";
    }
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
        EXPECT_EQ(sheetOf(c.qsos).orderedEntries(), c.sheet) << c.name;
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
        DupeSheet sheet = sheetOf(qsos);
        const std::vector<std::string> expected = insertOneByOne(qsos);
        ASSERT_EQ(sheet.orderedEntries(), expected) << "round " << round;
        if (round < 3) {
            ASSERT_EQ(writtenSheet(sheet, "T"), renderSheet(expected, "T"));
        }
    }
}

TEST(DupeSheet, AnEmptySheetIsOnePageWithoutCalls) {
    DupeSheet sheet;
    EXPECT_EQ(writtenSheet(sheet, "FIELD DAY"),
              "FIELD DAY  DUPE LOG                        PAGE   1 \r\n" + std::string(75, '*') +
                  "\r\n\r\n\f\r\n");
}

TEST(DupeSheet, OneEntry) {
    DupeSheet sheet;
    sheet.addQso(callField("OK1KHL"), "001");
    EXPECT_EQ(writtenSheet(sheet, ""), "  DUPE LOG                        PAGE   1 \r\n" +
                                           std::string(75, '*') + "\r\nOK1KHL     001\r\n\f\r\n");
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

TEST(DupeSheet, PagesOfFiftyRowsAndFourColumns) {
    for (int count : {50, 51, 199, 200, 201, 400, 401, 1234}) {
        const std::vector<Qso> qsos = numberedQsos(count);
        DupeSheet sheet = sheetOf(qsos);
        EXPECT_EQ(writtenSheet(sheet, "LOG"), renderSheet(insertOneByOne(qsos), "LOG")) << count;
    }
}

TEST(DupeSheet, FiftyOneAndTwoHundredAndOneEntries) {
    DupeSheet sheet51 = sheetOf(numberedQsos(51));
    const std::string text51 = writtenSheet(sheet51, "LOG");
    const std::string head =
        "LOG  DUPE LOG                        PAGE   1 \r\n" + std::string(75, '*') + "\r\n";
    // Entry 51 heads the second column; rows 2 to 50 hold one entry each.
    EXPECT_EQ(text51.substr(0, head.size() + 35), head + "C0001      001     C0051      051\r\n");
    EXPECT_EQ(text51.substr(text51.size() - 21), "\r\nC0050      050\r\n\f\r\n");

    DupeSheet sheet201 = sheetOf(numberedQsos(201));
    const std::string text201 = writtenSheet(sheet201, "LOG");
    const std::string tail = std::string(71, ' ') + "\r\n\f\r\n" +
                             "LOG  DUPE LOG                        PAGE   2 \r\n" +
                             std::string(75, '*') + "\r\nC0201      201\r\n\f\r\n";
    EXPECT_EQ(text201.substr(text201.size() - tail.size()), tail);
    EXPECT_EQ(
        text201.substr(0, head.size() + 75),
        head + "C0001      001     C0051      051      C0101      101      C0151      151\r\n");
}

}  // namespace
}  // namespace vhfedi
