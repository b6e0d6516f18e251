// The built binary run through the piped console: the bundled sample, and the ways a run ends
// early.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/binary_run.h"
#include "support/files.h"

namespace vhfedi {
namespace {

namespace fs = std::filesystem;
using testing::filesIn;
using testing::kSampleEdiFile;
using testing::kSampleEndedEarly;
using testing::kSampleExpected;
using testing::kSampleStartKeys;
using testing::kSourceDir;
using testing::readFile;
using testing::RunResult;
using testing::sampleKeys;
using testing::TempDir;

// The two lines at the top of every screen of the start dialogue and the conversion, as the
// transcript shows them.
const std::string kBanner =
    "           PROGRAM PRO PREVOD DAT Z FORMATU N6TR DO FORMATU EUROPEAN VHF A EDI\n"
    "                           VERZE 2.0\n";
const std::string kFatalEnd = "Hit any key to return to system\n";
// The last line on stderr of a completed run of the sample.
const std::string kWroteSample = "vhfedi: wrote " + kSampleEdiFile +
                                 " (62 QSOs, 11076 points), sample.log, sample.asc, sample.abc\n";
const std::string kInputEnded = "vhfedi: standard input ended while a key was awaited\n";

TEST(SampleRun, WritesTheExpectedFiles) {
    TempDir dir;
    fs::copy_file(kSourceDir / "examples" / "sample.dat", dir.path() / "sample.dat");
    const RunResult result = testing::runBinary(sampleKeys());

    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, kWroteSample);
    EXPECT_EQ(filesIn(dir.path()),
              (std::set<std::string>{"sample.dat", "sample.log", "sample.asc", "sample.abc",
                                     "reg1test.dat", "OK1ABC.edi"}));
    EXPECT_EQ(readFile("sample.log"), readFile(kSampleExpected / "expected.log"));
    EXPECT_EQ(readFile("sample.asc"), readFile(kSampleExpected / "expected.asc"));
    EXPECT_EQ(readFile("sample.abc"), readFile(kSampleExpected / "expected.abc"));
    EXPECT_EQ(readFile("reg1test.dat"), readFile(kSampleExpected / "expected.reg1test.dat"));
    EXPECT_EQ(readFile("OK1ABC.edi"), readFile(kSampleExpected / "expected.edi"));
    EXPECT_EQ(result.screen, readFile(kSampleExpected / "expected.transcript"));
}

// A log name typed with its extension, in any case, is the same log: sample.dat is read, and
// sample.log and the rest are written.
TEST(SampleRun, NameTypedWithItsExtension) {
    const std::string keys = sampleKeys();
    ASSERT_TRUE(keys.starts_with("sample\r"));
    for (const char* typed : {"sample.dat", "sample.DAT"}) {
        SCOPED_TRACE(typed);
        TempDir dir;
        fs::copy_file(kSourceDir / "examples" / "sample.dat", "sample.dat");
        const RunResult result = testing::runBinary(typed + keys.substr(6));
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(result.errors, kWroteSample);
        EXPECT_EQ(readFile("sample.log"), readFile(kSampleExpected / "expected.log"));
        EXPECT_EQ(readFile("OK1ABC.edi"), readFile(kSampleExpected / "expected.edi"));
    }
}

// Once the terminal is restored, stderr says what the run wrote: the EDI file with its records and
// points, or, when the run ended before the EDI file, the files so far and how to go on.
TEST(SampleRun, StderrTellsWhatTheRunWrote) {
    const std::string keys = sampleKeys();
    const std::string remarks = keys.substr(0, keys.find("Prvni den"));
    ASSERT_LT(remarks.size(), keys.size());
    struct Case {
        const char* name;
        std::string keys;
        int status;
        std::string errors;
    } cases[] = {
        {"completed", keys, 0, kWroteSample},
        {"Escape at the first confirmation", kSampleStartKeys + "Polni den 2024\r\x1b", 4,
         kSampleEndedEarly},
        {"input ended in the title page", kSampleStartKeys + "Polni den 2024\r", 3,
         kInputEnded + kSampleEndedEarly},
        {"input ended in the remarks", remarks + "Prvni", 3, kInputEnded + kSampleEndedEarly},
        {"input ended before the conversion", "sample\rJO70EC\rA", 3, kInputEnded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::copy_file(kSourceDir / "examples" / "sample.dat", "sample.dat");
        const RunResult result = testing::runBinary(c.keys);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.errors, c.errors);
    }
}

TEST(SampleRun, StderrCountsTheRecordsOfTheEdiFile) {
    // A log of one QSO, the sample's first.
    TempDir dir;
    const std::string log = readFile(kSourceDir / "examples" / "sample.dat");
    std::size_t end = 0;
    for (int line = 0; line < 4; ++line) end = log.find("\r\n", end) + 2;
    testing::writeFile("one.dat", log.substr(0, end));
    const RunResult one = testing::runBinary("one" + sampleKeys().substr(6));
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.errors, "vhfedi: wrote " + kSampleEdiFile +
                              " (1 QSO, 28 points), one.log, one.asc, one.abc\n");
    EXPECT_NE(readFile(kSampleEdiFile).find("[QSORecords;1]\r\n"), std::string::npos);
}

// The exchange file gone while the title page runs: the records step waits for a key, and when
// the input ends there, stderr tells the ending, then that the EDI file was not written and
// why; an EDI file of an earlier run stays as it was and no temporary file is left.
TEST(SampleRun, StderrAfterTheEdiFileWasBegunTellsItWasNotWritten) {
    TempDir dir;
    fs::copy_file(kSourceDir / "examples" / "sample.dat", "sample.dat");
    const std::string earlier = readFile(kSampleExpected / "expected.edi") + "earlier run\r\n";
    testing::writeFile(kSampleEdiFile, earlier);
    const std::string keys = sampleKeys();
    const std::string remarks = keys.substr(0, keys.find("Prvni den"));
    testing::BinaryRun run;
    run.send(remarks);
    ASSERT_TRUE(run.waitFor("POZNAMKY K ZAVODU"));
    fs::remove("sample.asc");
    run.send(keys.substr(remarks.size()));
    const RunResult result = run.finish();
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.screen.find("soubor neni k dispozici, nebo byl zadan nespravny nazev."),
              std::string::npos);
    EXPECT_EQ(result.errors, kInputEnded + "vhfedi: " + kSampleEdiFile +
                                 " was not written: sample.asc: No such file or directory\n");
    EXPECT_EQ(readFile(kSampleEdiFile), earlier);
    EXPECT_EQ(filesIn("."), (std::set<std::string>{"sample.dat", "sample.log", "sample.abc",
                                                   "reg1test.dat", kSampleEdiFile}));
}

TEST(SampleRun, MissingLogGivesTheFatalReport) {
    const std::string screen =
        kBanner + "    NAZEV SOUBORU? nosuchlog\n" + kBanner + "    VLASTNI LOKATOR? JO70AA\n" +
        kBanner + "    KONTROLOVAT VZDALENOSTI? (Ano/Ne)\n" + kBanner +
        "    ZPRACOVAT DUPE-LOG? (Ano/Ne)\n" + kBanner + "File not found\n" + kFatalEnd;
    for (const char* keysAfter : {"", "x"}) {  // the key of the report, or the input ended there
        SCOPED_TRACE(keysAfter);
        TempDir dir;
        const RunResult result =
            testing::runBinary(std::string("nosuchlog\rJO70AA\rAA") + keysAfter);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.errors, "vhfedi: nosuchlog.dat: No such file or directory\n");
        EXPECT_EQ(result.screen, screen);
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
}

TEST(SampleRun, InputEndingInTheDialogueEndsTheRun) {
    TempDir dir;
    const RunResult result = testing::runBinary("sample\r");
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.errors, "vhfedi: standard input ended while a key was awaited\n");
    EXPECT_EQ(result.screen,
              kBanner + "    NAZEV SOUBORU? sample\n" + kBanner + "    VLASTNI LOKATOR? \n");
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Keys written with echo or a here-document end with LF, which is Ctrl+Enter: stderr tells
// when the whole input held LF and never CR.
TEST(SampleRun, InputEndedWithLineFeedsAndNoEnterSaysSo) {
    const std::string hint =
        "vhfedi: standard input ended while a key was awaited; it holds no Enter (byte 13, \\r): "
        "a \\n is Ctrl+Enter\n";
    struct Case {
        const char* name;
        std::string keys;
        std::string errors;
    } cases[] = {
        {"the sample's start keys with LF", "sample\nJO70EC\nA\nA\n", hint},
        {"one LF", "\n", hint},
        // Read in more than one piece: the LF was in an earlier one.
        {"LF, then more than a read takes", "sample\n" + std::string(20000, 'x'), hint},
        {"LF and CR", "sample\nJO70EC\r", kInputEnded},
        {"CR after many bytes", "sample\n" + std::string(20000, 'x') + "\r", kInputEnded},
        {"neither", "sample", kInputEnded},
        {"nothing at all", "", kInputEnded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::copy_file(kSourceDir / "examples" / "sample.dat", "sample.dat");
        const RunResult result = testing::runBinary(c.keys);
        EXPECT_EQ(result.status, 3);
        EXPECT_EQ(result.errors, c.errors);
        EXPECT_EQ(filesIn("."), std::set<std::string>{"sample.dat"});
    }
}

}  // namespace
}  // namespace vhfedi
