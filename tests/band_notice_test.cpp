// The built binary on a log of QSOs on two bands without --band: right after the conversion the
// run asks whether to go on with every band in one file; declined, it ends before the title page.
// However the run ends after the conversion, the last line on stderr says that an EDI file is
// for one band and names the command for each.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "support/binary_run.h"
#include "support/files.h"

namespace vhfedi {
namespace {

namespace fs = std::filesystem;
using testing::crlfLines;
using testing::filesIn;
using testing::kSampleEndedEarly;
using testing::kSampleStartKeys;
using testing::kSourceDir;
using testing::readFile;
using testing::RunResult;
using testing::sampleKeys;
using testing::TempDir;
using testing::writeFile;

const std::string kNotice =
    "vhfedi: the log holds QSOs on 2 bands (144: 62, 432: 3); an EDI file is for one band: "
    "run vhfedi --band 144 and vhfedi --band 432\n";
const std::string kQuestion =
    "POZOR: DENIK MA SPOJENI NA VICE PASMECH: 144, 432\n"
    "EDI SOUBOR JE PRO JEDNO PASMO, PRO KAZDE PASMO SPUSTTE vhfedi --band PASMO\n"
    "POKRACOVAT SE VSEMI PASMY V JEDNOM SOUBORU? (A/N)\n";
const std::string kEndedBeforeTitlePage =
    "vhfedi: ended before the title page; wrote sample.log, sample.asc, sample.abc\n";

// The sample log, 62 QSOs on 144 MHz, with three on 432 MHz after them and `tail` at its end.
std::string twoBandLog(const std::string& tail = "") {
    std::string log = readFile(kSourceDir / "examples" / "sample.dat");
    for (const char* call : {"OK1KPA", "OK1DOY", "OK1VMS"}) {
        log += "  432SSB 07-Jul-24 14:10   63  " + std::string(call) +
               "         59   59     3  JO70IF             28\r\n";
    }
    return log + tail;
}

// Whether the process ends within the time; it is left for its parent to collect.
bool endsWithin(pid_t pid, std::chrono::milliseconds time) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < deadline) {
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The keys of the sample's whole run with the answer to the question after the start keys.
std::string answered(const std::string& keys, const std::string& answer = "A") {
    return kSampleStartKeys + answer + keys.substr(kSampleStartKeys.size());
}

TEST(BandNotice, TheLastLineOnStderrHoweverTheRunEnds) {
    struct Case {
        const char* why;
        std::string keys;
        bool ediIsADevice;
        int status;
        std::string errorsBefore;  // what stderr holds before the notice
    } cases[] = {
        {"a complete run", answered(sampleKeys()), false, 0,
         "vhfedi: wrote OK1ABC.edi (65 QSOs, 11160 points), sample.log, sample.asc, "
         "sample.abc\n"},
        {"Escape at the first confirmation", kSampleStartKeys + "Ax\r\x1b", false, 4,
         kSampleEndedEarly},
        {"the keys end at a field", kSampleStartKeys + "ax\rA", false, 3,
         "vhfedi: standard input ended while a key was awaited\n" + kSampleEndedEarly},
        {"the EDI file is a device", answered(sampleKeys()), true, 1,
         "vhfedi: OK1ABC.edi: Not a plain file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.ediIsADevice && !fs::exists("/dev/full")) continue;
        TempDir dir;
        writeFile("sample.dat", twoBandLog());
        if (c.ediIsADevice) fs::create_symlink("/dev/full", "OK1ABC.edi");
        const RunResult result = testing::runBinary(c.keys);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.errors, c.errorsBefore + kNotice);
        EXPECT_NE(result.screen.find(kQuestion), std::string::npos);
        EXPECT_EQ(result.screen.find("vhfedi --band 144"), std::string::npos);
        if (c.status != 0) continue;
        // Answered A, the files are those of one log: every QSO in the exchange file and the
        // EDI records, the band of the first QSO in the header.
        EXPECT_EQ(crlfLines(readFile("sample.asc")).size(), 65u);
        const std::string edi = readFile("OK1ABC.edi");
        EXPECT_NE(edi.find("\r\nPBand=144 MHz\r\n"), std::string::npos);
        EXPECT_NE(edi.find("\r\n[QSORecords;65]\r\n"), std::string::npos);
    }
}

// Any key but A ends the run before the title page, and so do the end of the keys and a signal,
// each with its own line first: the conversion's three files stay, and no working file, backup
// or EDI file is written or changed.
TEST(BandNotice, TheQuestionDeclinedEndsBeforeTheTitlePage) {
    struct Case {
        const char* why;
        std::string key;
        int status;
        std::string errorsBefore;
    } cases[] = {
        {"N", "N", 4, ""},
        {"n", "n", 4, ""},
        {"Enter", "\r", 4, ""},
        {"Escape", "\x1b", 4, ""},
        {"an arrow key", std::string("\0H", 2), 4, ""},
        {"the end of the keys", "", 3, "vhfedi: standard input ended while a key was awaited\n"},
    };
    const std::string page = testing::dataFile("titlepage/complete.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        writeFile("sample.dat", twoBandLog());
        writeFile("reg1test.dat", page);
        writeFile("reg1test.bak", "an older backup\r\n");
        // Keys after the one declined are not read.
        const RunResult result =
            testing::runBinary(kSampleStartKeys + (c.key.empty() ? "" : c.key + "AAAA"));
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.errors, c.errorsBefore + kEndedBeforeTitlePage + kNotice);
        EXPECT_TRUE(result.screen.ends_with(kQuestion)) << result.screen;
        EXPECT_EQ(filesIn("."),
                  (std::set<std::string>{"sample.dat", "sample.log", "sample.asc", "sample.abc",
                                         "reg1test.dat", "reg1test.bak"}));
        EXPECT_EQ(readFile("reg1test.dat"), page);
        EXPECT_EQ(readFile("reg1test.bak"), "an older backup\r\n");
        EXPECT_EQ(crlfLines(readFile("sample.asc")).size(), 65u);
    }

    TempDir dir;
    writeFile("sample.dat", twoBandLog());
    testing::BinaryRun run;
    run.send(kSampleStartKeys);
    ASSERT_TRUE(run.waitFor("POKRACOVAT SE VSEMI PASMY V JEDNOM SOUBORU? (A/N)"));
    // The screen comes before the wait for the key: the signal is sent once the run waits, and
    // the keys end only once the run has ended by it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(::kill(run.pid(), SIGTERM), 0);
    EXPECT_TRUE(endsWithin(run.pid(), std::chrono::seconds(5)));
    const RunResult result = run.finish();
    EXPECT_EQ(result.status, 128 + SIGTERM);
    EXPECT_EQ(result.errors, "vhfedi: interrupted by a signal\n" + kEndedBeforeTitlePage + kNotice);
    EXPECT_EQ(filesIn("."),
              (std::set<std::string>{"sample.dat", "sample.log", "sample.asc", "sample.abc"}));
}

TEST(BandNotice, NoneForOneBandOrAConversionThatFailed) {
    {
        // The sample holds 144 MHz alone; a prefix of 144 is the same band as one of 2, and no
        // question is asked.
        TempDir dir;
        std::string log = readFile(kSourceDir / "examples" / "sample.dat");
        log +=
            "  144SSB 07-Jul-24 14:10   63  OK1KPA         59   59     3  JO70IF             28"
            "\r\n";
        writeFile("sample.dat", log);
        const RunResult result = testing::runBinary(sampleKeys());
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.errors,
                  "vhfedi: wrote OK1ABC.edi (63 QSOs, 11104 points), sample.log, sample.asc, "
                  "sample.abc\n");
        EXPECT_EQ(result.screen.find("POZOR"), std::string::npos);
    }
    // Points that overflow after the 432 MHz QSOs: the conversion ends with its fatal report.
    TempDir dir;
    writeFile("sample.dat",
              twoBandLog("  432SSB 07-Jul-24 14:11   64  OK1ZZZ         59   59     3  JO70IF"
                         "           9e99\r\n"));
    const RunResult result = testing::runBinary("sample\rJO70EC\rNAx");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors,
              "vhfedi: sample.dat:75: the logged points \"9e99\" do not fit (-32768 to 32767)\n");
}

}  // namespace
}  // namespace vhfedi
