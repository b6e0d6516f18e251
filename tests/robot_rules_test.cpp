// EDI files the tool writes, put through the check of what the contest robots refuse, drop or
// misread: with a title page that gives what the robots need, no error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "edi/edi_check.h"
#include "support/binary_run.h"
#include "support/files.h"
#include "support/n6tr_lines.h"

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

// What the check finds wrong in an EDI file, one line per finding; warnings are left out.
std::vector<std::string> errorsOf(const std::string& name, const std::string& edi) {
    std::vector<std::string> errors;
    for (const EdiFinding& finding : checkEdiFile(name, edi).findings) {
        if (finding.kind == FindingKind::Error) errors.push_back(findingLine(name, finding));
    }
    return errors;
}

// The EDI writer's fixtures: a full title page, and an empty one that lacks what robots need.
TEST(RobotRules, EdiWriterFixturesAsTheCheckSeesThem) {
    EXPECT_EQ(errorsOf("OK1ABC.edi", dataFile("edi/contest/OK1ABC.edi")),
              std::vector<std::string>{});
    EXPECT_EQ(errorsOf("ABCDE.edi", dataFile("edi/empty/ABCDE.edi")),
              (std::vector<std::string>{
                  "ABCDE.edi:3: error: TDate=20240706; holds no day of a QSO: the robot refuses "
                  "the upload",
                  "ABCDE.edi:9: error: PSect= is empty: the robot cannot place the log in a "
                  "section",
                  "ABCDE.edi:10: error: PBand= is empty (144 MHz, 432 MHz, 1,3 GHz, 10 GHz and so "
                  "on): the robot refuses the file"}));
}

// Every EDI file the tests compare a written file with, but the one of an empty title page.
TEST(RobotRules, EveryExpectedEdiFileHasNoError) {
    std::size_t checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kData)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".edi")) continue;
        if (entry.path().parent_path().filename() == "empty") continue;
        ++checked;
        for (const std::string& error : errorsOf(name, readFile(entry.path()))) {
            ADD_FAILURE() << entry.path() << ": " << error;
        }
    }
    EXPECT_GE(checked, 3u);
}

// The EDI file a run in the current folder wrote: the one named after the callsign OK1ABC.
std::string writtenEdiFile() {
    for (const std::string& name : testing::filesIn(".")) {
        if (name.starts_with("OK1ABC.")) return name;
    }
    return "(none written)";
}

// vhfedi --check on the EDI file a run in the current folder wrote.
testing::RunResult checkWrittenEdiFile() {
    testing::RunOptions options;
    options.arguments = {"--check", writtenEdiFile()};
    return testing::runBinary("", options);
}

TEST(WrittenEdiFile, OfTheSampleHasNoError) {
    TempDir dir;
    writeFile("sample.dat", readFile(testing::kSourceDir / "examples" / "sample.dat"));
    ASSERT_EQ(testing::runBinary(testing::sampleKeys()).status, 0);
    const testing::RunResult check = checkWrittenEdiFile();
    EXPECT_EQ(check.status, 0) << check.screen;
    EXPECT_NE(check.screen.find(": 62 QSOs, 0 errors, "), std::string::npos) << check.screen;
    EXPECT_EQ(check.errors, "");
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
}

// The same log's EDI file through vhfedi --check: its records carry only full locators.
TEST(RobotFixture, WrittenEdiFileHasNoError) {
    TempDir dir;
    writeFile("robot.dat", dataFile("robot/robot.dat"));
    ASSERT_EQ(testing::runBinary(keysFor("robot")).status, 0);
    const testing::RunResult check = checkWrittenEdiFile();
    EXPECT_EQ(check.status, 0) << check.screen;
    EXPECT_NE(check.screen.find(": 7 QSOs, 0 errors, "), std::string::npos) << check.screen;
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

    const testing::RunResult check = checkWrittenEdiFile();
    EXPECT_EQ(check.status, 0) << check.screen;
    EXPECT_NE(check.screen.find(": 1003 QSOs, 0 errors, "), std::string::npos);
    const std::string edi = readFile("OK1ABC.edi");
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
