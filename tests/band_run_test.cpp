// The built binary in band runs, `vhfedi --band BAND`: one band's QSOs into files of their own,
// the second band's title page started from the first one's, no QSO on the band, and the lines
// on stderr, which name the band's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/binary_run.h"
#include "support/files.h"
#include "support/title_listing.h"

namespace vhfedi {
namespace {

namespace fs = std::filesystem;
using testing::crlfLines;
using testing::filesIn;
using testing::kSampleExpected;
using testing::kSourceDir;
using testing::readFile;
using testing::RunOptions;
using testing::RunResult;
using testing::sampleKeys;
using testing::TempDir;
using testing::writeFile;

// The sample log, 62 QSOs on 144 MHz over two days, with three QSOs on 432 MHz on its second day
// after them.
std::string twoBandLog() {
    std::string log = readFile(kSourceDir / "examples" / "sample.dat");
    const char* qsos[][2] = {{"OK1KPA", "JO70IF"}, {"OK1DOY", "JN79US"}, {"OK1VMS", "JO60RN"}};
    for (const auto& qso : qsos) {
        log += "  432SSB 07-Jul-24 14:10   63  " + std::string(qso[0]) +
               "         59   59     3  " + qso[1] + "             28\r\n";
    }
    return log;
}

RunResult runBand(const std::string& band, const std::string& keys) {
    RunOptions options;
    options.arguments = {"--band", band};
    return testing::runBinary(keys, options);
}

// The keys of a run that takes a page over in edit mode: A at the edit question and for every
// field, Enter twice at the remarks.
const std::string kTakeAll = "sample\rJO70EC\rAA" + std::string(49, 'A') + "\r\r";

// The header line of an EDI file that starts with the key.
std::string headerLine(const std::string& edi, const std::string& key) {
    for (const std::string& line : crlfLines(edi)) {
        if (line.starts_with(key)) return line;
    }
    return "(no " + key + ")";
}

// The QSO records of an EDI file: every line after its "[QSORecords;N]" line.
std::vector<std::string> records(const std::string& edi) {
    const std::vector<std::string> lines = crlfLines(edi);
    auto at = lines.begin();
    while (at != lines.end() && !at->starts_with("[QSORecords;")) ++at;
    return at == lines.end() ? std::vector<std::string>{}
                             : std::vector<std::string>(at + 1, lines.end());
}

std::string remarks(const std::string& edi) {
    const auto from = edi.find("[Remarks]\r\n");
    return edi.substr(from, edi.find("[QSORecords;") - from);
}

// --band 144, then --band 432 in the same folder with A for every field and Enter twice at the
// remarks: the second band asks only for what differs and takes the rest from the first.
TEST(BandRun, TwoBandsOneFolder) {
    TempDir dir;
    writeFile("sample.dat", twoBandLog());
    // Files of a run without a band: the band runs leave them as they are.
    const std::set<std::string> others{"sample.log", "sample.asc", "sample.abc", "OK1ABC.edi",
                                       "reg1test.bak"};
    for (const std::string& name : others) writeFile(name, "an earlier run's " + name + "\r\n");

    // The first band: no page yet, so a new one; the sample's keys give the sample's files.
    const RunResult first = runBand("144", sampleKeys());
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.errors,
              "vhfedi: wrote OK1ABC-144.edi (62 QSOs, 11076 points), sample-144.log, "
              "sample-144.asc, sample-144.abc\n");
    for (const char* file : {"log", "asc", "abc"}) {
        EXPECT_EQ(readFile(std::string("sample-144.") + file),
                  readFile(kSampleExpected / (std::string("expected.") + file)))
            << file;
    }
    EXPECT_EQ(readFile("reg1test-144.dat"), readFile(kSampleExpected / "expected.reg1test.dat"));
    const std::string edi144 = readFile("OK1ABC-144.edi");
    EXPECT_EQ(edi144, readFile(kSampleExpected / "expected.edi"));
    const std::string page144 = readFile("reg1test-144.dat");

    // The second band starts from the first one's page, offered in edit mode.
    const RunResult second = runBand("432", kTakeAll);
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.errors,
              "vhfedi: wrote OK1ABC-432.edi (3 QSOs, 213 points), sample-432.log, "
              "sample-432.asc, sample-432.abc\n");
    EXPECT_NE(second.screen.find("Chcete upravit obsah titulni strany? (A/N)"), std::string::npos);
    EXPECT_EQ(readFile("reg1test-144.dat"), page144);
    EXPECT_EQ(readFile("reg1test-432.bak"), page144);
    const std::string edi432 = readFile("OK1ABC-432.edi");
    EXPECT_EQ(headerLine(edi432, "PBand="), "PBand=432 MHz");
    EXPECT_EQ(headerLine(edi432, "TDate="), headerLine(edi144, "TDate="));
    EXPECT_EQ(headerLine(edi432, "TDate="), "TDate=20240706;20240707");
    EXPECT_EQ(headerLine(edi432, "CQSOs="), "CQSOs=3;1");
    EXPECT_EQ(headerLine(edi432, "CQSOP="), "CQSOP=213");
    EXPECT_EQ(headerLine(edi432, "CODXC="), "CODXC=OK1DOY;JN79US;102");
    EXPECT_EQ(headerLine(edi432, "SPowe="), headerLine(edi144, "SPowe="));
    EXPECT_EQ(remarks(edi432), remarks(edi144));
    EXPECT_EQ(remarks(edi432),
              "[Remarks]\r\nPrvni den pekne podminky do JN99, druhy den dest.\r\n");

    // Each file holds exactly its band's QSOs.
    const std::vector<std::string> on144 = records(edi144);
    const std::vector<std::string> on432 = records(edi432);
    EXPECT_EQ(on144.size(), 62u);
    EXPECT_EQ(on432,
              (std::vector<std::string>{"240707;1410;OK1KPA;1;59;063;59;003;;JO70IF;28;;;;",
                                        "240707;1410;OK1DOY;1;59;063;59;003;;JN79US;102;;;;",
                                        "240707;1410;OK1VMS;1;59;063;59;003;;JO60RN;83;;;;"}));
    EXPECT_EQ(edi432.find("\r\n[QSORecords;3]\r\n") != std::string::npos, true);

    // Both pass the check with no error.
    RunOptions check;
    check.arguments = {"--check", "OK1ABC-144.edi", "OK1ABC-432.edi"};
    const RunResult checked = testing::runBinary("", check);
    EXPECT_EQ(checked.status, 0) << checked.screen << checked.errors;
    EXPECT_NE(checked.screen.find("OK1ABC-144.edi: 62 QSOs, 0 errors"), std::string::npos);
    EXPECT_NE(checked.screen.find("OK1ABC-432.edi: 3 QSOs, 0 errors, 0 warnings\n"),
              std::string::npos);

    for (const std::string& name : others) {
        EXPECT_EQ(readFile(name), "an earlier run's " + name + "\r\n") << name;
    }
    EXPECT_FALSE(fs::exists("reg1test.dat"));

    // A locator mended in the log: edit mode shows the new points and ODX, and A takes them.
    std::string mended = twoBandLog();
    mended.replace(mended.rfind("OK1KPA         59   59     3  JO70IF"), 36,
                   "OK1KPA         59   59     3  JN89AA");
    writeFile("sample.dat", mended);
    const RunResult again = runBand("432", kTakeAll);
    EXPECT_EQ(again.status, 0);
    const std::string edi = readFile("OK1ABC-432.edi");
    const std::string points = headerLine(edi, "CQSOP=").substr(6);
    EXPECT_NE(points, "213");
    EXPECT_NE(again.screen.find(testing::listingRows(32, points).front()), std::string::npos);
    EXPECT_TRUE(headerLine(edi, "CODXC=").starts_with("CODXC=OK1KPA;JN89AA;")) << edi;
    EXPECT_NE(again.screen.find(testing::listingRows(47, "JN89AA").front()), std::string::npos);
    EXPECT_EQ(readFile("OK1ABC-144.edi"), edi144);
}

TEST(BandRun, EndedEarlyNamesTheBandsFilesAndCommand) {
    TempDir dir;
    writeFile("sample.dat", twoBandLog());
    const RunResult result = runBand("432", "sample\rJO70EC\rAAx\rA");
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.errors,
              "vhfedi: standard input ended while a key was awaited\n"
              "vhfedi: ended before the EDI file was written; wrote sample-432.log, "
              "sample-432.asc, sample-432.abc; the title page so far is in reg1test-432.dat: run "
              "vhfedi --band 432 again to go on\n");
    EXPECT_EQ(readFile("reg1test-432.dat"), "x\r\n");
    EXPECT_EQ(filesIn("."), (std::set<std::string>{"sample.dat", "sample-432.log", "sample-432.asc",
                                                   "sample-432.abc", "reg1test-432.dat"}));
}

// No QSO on the band: found after the start questions, before any file is written; the fatal
// report's key, or the end of the keys there, ends the run with status 1.
TEST(BandRun, NoQsoOnTheBand) {
    for (const std::string& key : {std::string("x"), std::string()}) {
        TempDir dir;
        writeFile("sample.dat", twoBandLog());
        writeFile("sample-1296.log", "an earlier run's log\r\n");
        const RunResult result = runBand("1296", "sample\rJO70EC\rAA" + key);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.errors,
                  "vhfedi: sample.dat holds no QSO on band 1296; its bands: 144 (62 QSOs), 432 "
                  "(3 QSOs)\n");
        EXPECT_TRUE(result.screen.ends_with(
            "V DENIKU NENI ZADNE SPOJENI NA PASMU 1296\nHit any key to return to system\n"))
            << result.screen;
        EXPECT_EQ(filesIn("."), (std::set<std::string>{"sample.dat", "sample-1296.log"}));
        EXPECT_EQ(readFile("sample-1296.log"), "an earlier run's log\r\n");
    }
    // The band name as --band takes it: upper-cased.
    TempDir dir;
    writeFile("sample.dat",
              "TEST\r\n  1GHSSB 07-Jul-24 14:10   63  OK1KPA         59   59     3\r\n");
    const RunResult result = runBand("10g", "sample\rJO70EC\rAAx");
    EXPECT_EQ(result.errors,
              "vhfedi: sample.dat holds no QSO on band 10G; its bands: 1GH (1 QSO)\n");
}

// A callsign that names no file a listing shows: the EDI file is named after the log, and the
// line on stderr names it.
TEST(BandRun, EdiFileAfterTheLogForACallsignWithoutAName) {
    std::string keys = sampleKeys();
    const std::string callsign = "ok1abc/p\rA";
    for (const std::string& typed :
         {std::string("\rA"), std::string("//\rA"), std::string(".x\rA")}) {
        std::string unnamed = keys;
        unnamed.replace(unnamed.find(callsign), callsign.size(), typed);
        {
            TempDir dir;
            fs::copy_file(kSourceDir / "examples" / "sample.dat", "sample.dat");
            const RunResult result = testing::runBinary(unnamed);
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.errors,
                      "vhfedi: wrote sample.edi (62 QSOs, 11076 points), sample.log, sample.asc, "
                      "sample.abc\n");
            EXPECT_TRUE(fs::exists("sample.edi"));
        }
        TempDir dir;
        fs::copy_file(kSourceDir / "examples" / "sample.dat", "sample.dat");
        const RunResult result = runBand("144", unnamed);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.errors,
                  "vhfedi: wrote sample-144.edi (62 QSOs, 11076 points), sample-144.log, "
                  "sample-144.asc, sample-144.abc\n");
        EXPECT_TRUE(fs::exists("sample-144.edi"));
    }
}

}  // namespace
}  // namespace vhfedi
