// EDI QSO records from exchange lines: the mode code, the reordered date, trimmed fields, the
// locators and serials a record can carry, and the dupe mark, each record in the layout's form.
#include "edi/edi_qso_record.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace vhfedi {
namespace {

// Pairs such as 599/59 and 59/579 give different codes, so swapped arguments would show. The limit
// is tried from both sides: 499 with 599 gives "3", 500 with 59 gives "4". "5NN" counts as below
// 500, so with 599 received it also gives "3".
TEST(ModeCode, TableOfReports) {
    struct Case {
        const char* sent;
        const char* received;
        const char* code;
    } cases[] = {
        {"599", "599", "2"}, {"599", "59", "4"},  {"59", "579", "3"}, {"59", "59", "1"},
        {"", "599", "3"},    {"599", "", "4"},    {"", "", "1"},      {"449", "449", "1"},
        {"499", "599", "3"}, {"500", "59", "4"},  {"59", "500", "3"}, {"500", "500", "2"},
        {"501", "500", "2"}, {"5NN", "599", "3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(modeCode(c.sent, c.received), c.code) << c.sent << "/" << c.received;
    }
}

// A written record has the layout's 15 fields, each meeting the rule the robots read it by.
void expectMeetsTheLayout(std::string_view record) {
    // The views point into the record's own text, which must outlive them.
    std::vector<std::string_view> values;
    std::size_t at = 0;
    for (std::size_t end; (end = record.find(';', at)) != std::string_view::npos; at = end + 1) {
        values.push_back(record.substr(at, end - at));
    }
    // The last field has no ";" after it, so the loop leaves it over. In a record that is not a
    // dupe it is empty: the position equals the size, and substr gives an empty view there.
    values.push_back(record.substr(at));
    // The values are indexed by field below, so a wrong count must stop this check first. It
    // leaves this function alone; the calling test goes on to its next case.
    ASSERT_EQ(values.size(), kRecordFieldCount) << record;
    for (const RecordFieldRule& rule : ediRecordLayout()) {
        // The points carry no rule, and calling through the null pointer would be undefined.
        if (rule.holds == nullptr) continue;
        const std::string_view value = values[static_cast<std::size_t>(rule.field)];
        EXPECT_TRUE(rule.holds(value)) << rule.name << ": " << record;
    }
}

// Each line passes through parseExchangeLine and then formatEdiQsoRecord, so the blanks in it
// matter: they put the values in their columns. In the first case "140698" is taken apart from the
// end, 98, 06, 14, and becomes "980614"; 599 sent with 59 received gives mode code 4.
TEST(FormatEdiQsoRecord, TableOfExchangeLines) {
    struct Case {
        const char* why;
        std::string line;
        std::string record;
    } cases[] = {
        {"date DDMMYY becomes YYMMDD, CW sent and SSB received",
         "140698 0930 OK1KIR      599 001 JO70AA   59  012  JO70FD           45",
         "980614;0930;OK1KIR;4;599;001;59;012;;JO70FD;45;;;;"},
        {"a dupe ends in D, its zero points kept",
         "020624 1415 OK1KIR      599 006 JO70AA   599 013  JO70FD *DUPE*     0",
         "240602;1415;OK1KIR;2;599;006;599;013;;JO70FD;0;;;;D"},
        {"a call filling all eleven columns",
         "020624 1433 DL/OK1ABC/P 59  010 JO70AA   59  001  JO50VX          187",
         "240602;1433;DL/OK1ABC/P;1;59;010;59;001;;JO50VX;187;;;;"},
        {"points of 10000 or more reach the record whole",
         "020624 2200 F6KHM       599 029 JO70AA   599 005  JN39OC        12345",
         "240602;2200;F6KHM;2;599;029;599;005;;JN39OC;12345;;;;"},
        {"an empty received report counts below 500",
         "020624 1430 OK1AAA/P    599 009 JO70AA       010  JO60RN           99",
         "240602;1430;OK1AAA/P;4;599;009;;010;;JO60RN;99;;;;"},
        {"a report of exactly 500 counts as CW",
         "030624 0005 S51ABC      59  031 JO70AA   500 044  JN76TO          512",
         "240603;0005;S51ABC;3;59;031;500;044;;JN76TO;512;;;;"},
        {"no received locator: an empty field, not six blanks",
         "030624 0120 OK2XYZ      59  033 JO70AA   59  007                    0",
         "240603;0120;OK2XYZ;1;59;033;59;007;;;0;;;;"},
        {"a four-character locator is no locator: an empty field",
         "030624 0125 OK2XYZ      59  034 JO70AA   59  008  JO70              0",
         "240603;0125;OK2XYZ;1;59;034;59;008;;;0;;;;"},
        {"a blank received serial (000) is an empty field; a sent 000 stays",
         "030624 0126 OK2XYZ      59  000 JO70AA   59  000  JO70FD           12",
         "240603;0126;OK2XYZ;1;59;000;59;;;JO70FD;12;;;;"},
        {"four-digit serials reach the record whole",
         "030624 0130 OK1KIR      5991000 JO70AA   59 1043  JO60JJ          110",
         "240603;0130;OK1KIR;4;599;1000;59;1043;;JO60JJ;110;;;;"},
        {"a remark other than *DUPE* is no dupe",
         "030624 0110 DL1ABC      59  032 JO70AA   59  006  JO60AA *DUPE-     0",
         "240603;0110;DL1ABC;1;59;032;59;006;;JO60AA;0;;;;"},
    };
    for (const auto& c : cases) {
        // A line with a blank too many or too few would shift its columns and test something else,
        // so a wrong length ends the whole test.
        ASSERT_EQ(c.line.size(), kExchangeLineLength) << c.why;
        EXPECT_EQ(formatEdiQsoRecord(parseExchangeLine(c.line)), c.record) << c.why;
        // This checks the expected text, which the line above compares with the output, so a
        // mistake in the table itself, such as a missing ";", shows as well.
        expectMeetsTheLayout(c.record);
    }
}

// The received locator and serial of a record made from an exchange line that holds them in
// their columns (51 to 56, and 45 to 48 right-aligned).
std::string recordWith(const std::string& locator, const std::string& receivedSerial) {
    std::string line = "140698 0930 OK1KIR      599 001 JO70AA   59  012  JO70FD           45";
    // Column 45 is index 44. "012" gets one blank in front, "1000" fills all four places. A serial
    // may have at most four characters: the subtraction is unsigned and would wrap round for a
    // longer one.
    line.replace(44, 4, std::string(4 - receivedSerial.size(), ' ') + receivedSerial);
    // The locator starts at the left and is padded to six, so an empty one becomes six blanks; it
    // may not be longer than six. Both replacements keep the line's length, leaving the other
    // columns where they were.
    line.replace(50, 6, locator + std::string(6 - locator.size(), ' '));
    return formatEdiQsoRecord(parseExchangeLine(line));
}

// Lower case is accepted because the record's locator is upper-cased before the check. AA00AA and
// RR99XX are the ends of the range: SA00AA goes past R in the first pair and JO70ZZ past X in the
// last. J070FN has a zero where the letter O belongs.
TEST(FormatEdiQsoRecord, OnlyAFullLocatorIsWritten) {
    struct Case {
        const char* locator;
        const char* written;
    } cases[] = {
        {"JO70FD", "JO70FD"}, {"jo70fd", "JO70FD"},
        {"AA00AA", "AA00AA"}, {"RR99XX", "RR99XX"},
        {"JO70", ""},         {"JO70F", ""},
        {"J070FN", ""},       {"ZZ99ZZ", ""},
        {"JO70ZZ", ""},       {"SA00AA", ""},
        {"JO7AFD", ""},       {"JO70F1", ""},
        {" JO70F", ""},       {"", ""},
    };
    for (const auto& c : cases) {
        // A rejected locator empties its field but keeps the separators, so "012" is then followed
        // by ";;;45": the received exchange and the locator are both empty.
        EXPECT_EQ(recordWith(c.locator, "012"),
                  "980614;0930;OK1KIR;4;599;001;59;012;;" + std::string(c.written) + ";45;;;;")
            << c.locator;
    }
}

// The serial is compared as a whole with "000", so "100" and "1000" are kept although they hold
// zeros.
TEST(FormatEdiQsoRecord, AReceivedSerialOf000IsAnEmptyField) {
    struct Case {
        const char* serial;
        const char* written;
    } cases[] = {
        {"000", ""}, {"001", "001"}, {"100", "100"}, {"1000", "1000"}, {"9999", "9999"},
    };
    for (const auto& c : cases) {
        // With the serial left out the record reads "59;;;JO70FD". The separators stay, so the
        // locator is still the tenth field.
        EXPECT_EQ(recordWith("JO70FD", c.serial),
                  "980614;0930;OK1KIR;4;599;001;59;" + std::string(c.written) + ";;JO70FD;45;;;;")
            << c.serial;
    }
}

}  // namespace
}  // namespace vhfedi
