// EDI files checked the way the Czech VHF contest robot reads them: header keys spelled as the
// published REG1TEST definition writes them, QSO records of fifteen fields with a six-digit date
// and a four-digit time, and a declared record count equal to the records that follow. A record
// the robot cannot score must not claim points either.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/binary_run.h"
#include "support/files.h"
#include "support/n6tr_lines.h"
#include "textfiles/text.h"

namespace vhfedi {
namespace {

namespace fs = std::filesystem;
using testing::crlfLines;
using testing::dataFile;
using testing::n6trLine;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

const fs::path kData = fs::path(VHFEDI_SOURCE_DIR) / "tests" / "data";

// The 36 header keys in the case the robot looks them up with.
const std::vector<std::string> kCanonicalKeys = {
    "TName", "TDate", "PCall", "PWWLo", "PExch", "PAdr1", "PAdr2", "PSect", "PBand",
    "PClub", "RName", "RCall", "RAdr1", "RAdr2", "RPoCo", "RCity", "RCoun", "RPhon",
    "RHBBS", "MOpe1", "MOpe2", "STXEq", "SPowe", "SRXEq", "SAnte", "SAntH", "CQSOs",
    "CQSOP", "CWWLs", "CWWLB", "CExcs", "CExcB", "CDXCs", "CDXCB", "CToSc", "CODXC"};

// The robot's QSO record pattern, applied to the upper-cased record.
const std::regex kRecord(
    "^([0-9]+);([0-9]*);([0-9A-Z/]+);([0-9]*);([0-9]*[A-Z]?);([0-9]+);([0-9]*[A-Z]?);([0-9]*);"
    "([0-9]*);([A-Z]{2}[0-9]{2}[A-Z]{2})?;([0-9]*);([A-Z0-9]*);([A-Z0-9]*);([A-Z0-9]*);"
    "([A-Z0-9]*)");
// The same with any locator field: a record that matches only this one is set aside by the robot.
const std::regex kRecordAnyLocator(
    "^([0-9]+);([0-9]*);([0-9A-Z/]+);([0-9]*);([0-9]*[A-Z]?);([0-9]+);([0-9]*[A-Z]?);([0-9]*);"
    "([0-9]*);([^;]*);([0-9]*);([A-Z0-9]*);([A-Z0-9]*);([A-Z0-9]*);([A-Z0-9]*)");
const std::regex kDate("[0-9]{6}");
const std::regex kTime("[0-9]{4}");

// What the robot would refuse in the file, one text per finding; empty when it takes the file.
std::vector<std::string> robotFindings(const std::string& edi) {
    std::vector<std::string> findings;
    const std::vector<std::string> lines = crlfLines(edi);
    if (lines.empty() || lines[0] != "[REG1TEST;1]") findings.push_back("no [REG1TEST;1] line");
    for (std::size_t i = 0; i < kCanonicalKeys.size(); ++i) {
        const std::string key = kCanonicalKeys[i] + "=";
        if (i + 1 >= lines.size() || !lines[i + 1].starts_with(key)) {
            findings.push_back("header line " + std::to_string(i + 1) + " is not " + key);
        }
    }
    std::size_t section = 0;
    while (section < lines.size() && !lines[section].starts_with("[QSORecords;")) ++section;
    if (section == lines.size()) {
        findings.push_back("no [QSORecords;N] line");
        return findings;
    }
    const std::size_t records = lines.size() - section - 1;
    if (lines[section] != "[QSORecords;" + std::to_string(records) + "]") {
        findings.push_back(lines[section] + " before " + std::to_string(records) + " records");
    }
    for (std::size_t i = section + 1; i < lines.size(); ++i) {
        const std::string record = upper(lines[i]);
        std::vector<std::string> fields(1);
        for (char c : record) {
            if (c == ';') {
                fields.emplace_back();
            } else {
                fields.back().push_back(c);
            }
        }
        if (fields.size() != 15) {
            findings.push_back(record + ": " + std::to_string(fields.size() - 1) + " separators");
            continue;
        }
        if (!std::regex_match(fields[0], kDate)) findings.push_back(record + ": date");
        if (!std::regex_match(fields[1], kTime)) findings.push_back(record + ": time");
        if (std::regex_search(record, kRecord)) continue;
        // A record the robot sets aside for its locator is counted but not scored: it must not
        // claim points the robot would never give.
        if (!std::regex_search(record, kRecordAnyLocator) || fields[10] != "0") {
            findings.push_back(record + ": does not match the robot's record pattern");
        }
    }
    return findings;
}

TEST(RobotRules, FindsWhatTheRobotRefuses) {
    const std::string good = dataFile("edi/contest/OK1ABC.edi");
    const std::string records = "[QSORecords;33]\r\n";
    const auto at = good.find(records);
    ASSERT_NE(at, std::string::npos);
    const std::string head = good.substr(0, at);
    const std::string tail = good.substr(at + records.size());
    struct Case {
        const char* why;
        std::string edi;
        std::size_t findings;
    } cases[] = {
        {"the contest fixture as it is", good, 0},
        {"a key in another case", std::string(good).replace(good.find("PSect="), 6, "Psect="), 1},
        {"a count that differs", head + "[QSORecords;60]\r\n" + tail, 1},
        {"six blanks for a locator",
         head + "[QSORecords;1]\r\n240706;1402;OK1KPA;1;59;001;59;003;;      ;28;;;;\r\n", 1},
        {"a short locator claiming points",
         head + "[QSORecords;1]\r\n240706;1402;OK1KPA;1;59;001;59;003;;JO70;28;;;;\r\n", 1},
        {"a short locator with no points",
         head + "[QSORecords;1]\r\n240706;1402;OK1KPA;1;59;001;59;003;;JO70;0;;;;\r\n", 0},
        {"blank month digits",
         head + "[QSORecords;1]\r\n24  06;1402;OK1KPA;1;59;001;59;003;;JO70IF;28;;;;\r\n", 2},
        {"a separator too many",
         head + "[QSORecords;1]\r\n240706;1402;OK1KPA;1;59;001;59;003;;JO70IF;28;;;;;\r\n", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(robotFindings(c.edi).size(), c.findings) << c.why;
    }
}

// Every EDI file the tests compare a written file with.
TEST(RobotRules, EveryExpectedEdiFileIsTaken) {
    std::size_t checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kData)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".edi")) continue;
        ++checked;
        for (const std::string& finding : robotFindings(readFile(entry.path()))) {
            ADD_FAILURE() << entry.path() << ": " << finding;
        }
    }
    EXPECT_GE(checked, 4u);
}

// The sample's keys with another base name.
std::string keysFor(const std::string& baseName) {
    const std::string keys = testing::sampleKeys();
    return baseName + keys.substr(keys.find('\r'));
}

// A log with a QSO without a locator, one with four characters of a locator, one off the map,
// a received serial 1043, one left blank and own serials that pass 999. The records hold no
// locator but a full one and no received 000.
TEST(RobotFixture, LocatorsAndSerialsAsTheRobotScoresThem) {
    TempDir dir;
    writeFile("robot.dat", dataFile("robot/robot.dat"));
    const testing::RunResult result = testing::runBinary(keysFor("robot"));
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const char* extension : {"log", "asc", "abc"}) {
        EXPECT_EQ(readFile(std::string("robot.") + extension),
                  dataFile(std::string("robot/expected.") + extension))
            << extension;
    }
    EXPECT_EQ(readFile("reg1test.dat"), dataFile("robot/expected.reg1test.dat"));
    const std::string edi = readFile("OK1ABC.edi");
    EXPECT_EQ(edi, dataFile("robot/expected.edi"));
    EXPECT_EQ(robotFindings(edi), std::vector<std::string>{});
}

// Own serials numbered by the logger from 1 to 1003: the thousandth QSO and those after it keep
// their four digits in every file.
TEST(RobotFixture, MoreThanAThousandQsos) {
    TempDir dir;
    std::string log = "144MHZ LONG CONTEST 2024\r\n";
    for (int serial = 1; serial <= 1003; ++serial) {
        const std::string minute = std::to_string(serial % 60);
        log += n6trLine({.day = "06",
                         .month = "Jul",
                         .year = "24",
                         .minute = std::string(2 - minute.size(), '0') + minute,
                         .sentSerial = std::to_string(serial),
                         .call = "OK1KPA",
                         .receivedSerial = std::to_string(serial + 40),
                         .locator = "JO70IF",
                         .points = "28"}) +
               "\r\n";
    }
    writeFile("long.dat", log);
    const testing::RunResult result = testing::runBinary(keysFor("long"));
    ASSERT_EQ(result.status, 0) << result.errors;

    const std::vector<std::string> exchange = crlfLines(readFile("long.asc"));
    ASSERT_EQ(exchange.size(), 1003u);
    EXPECT_EQ(exchange[998],
              "060724 1439 OK1KPA      599 999 JO70EC   5991039  JO70IF           28");
    EXPECT_EQ(exchange[999],
              "060724 1440 OK1KPA      5991000 JO70EC   5991040  JO70IF           28");
    EXPECT_EQ(exchange[1002],
              "060724 1443 OK1KPA      5991003 JO70EC   5991043  JO70IF           28");

    const std::string edi = readFile("OK1ABC.edi");
    EXPECT_EQ(robotFindings(edi), std::vector<std::string>{});
    const std::vector<std::string> lines = crlfLines(edi);
    ASSERT_GE(lines.size(), 1004u);
    EXPECT_EQ(lines[lines.size() - 1004], "[QSORecords;1003]");
    EXPECT_EQ(lines[lines.size() - 5], "240706;1439;OK1KPA;2;599;999;599;1039;;JO70IF;28;;;;");
    EXPECT_EQ(lines[lines.size() - 4], "240706;1440;OK1KPA;2;599;1000;599;1040;;JO70IF;28;;;;");
    EXPECT_EQ(lines.back(), "240706;1443;OK1KPA;2;599;1003;599;1043;;JO70IF;28;;;;");
    // The counter on the screen and the dupe sheet keep three digits.
    EXPECT_NE(result.screen.find("\n                                  003\n"), std::string::npos);
    EXPECT_EQ(readFile("long.abc").find("1003"), std::string::npos);
}

}  // namespace
}  // namespace vhfedi
