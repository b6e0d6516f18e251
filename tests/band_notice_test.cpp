// The built binary on a log of QSOs on two bands: the files are written as for one, and however
// the run ends after the conversion, the last line on stderr says that an EDI file is for one
// band.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/binary_run.h"
#include "support/files.h"

namespace vhfedi {
namespace {

namespace fs = std::filesystem;
using testing::crlfLines;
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
    "split the log by band\n";

// The sample log, 62 QSOs on 144 MHz, with three on 432 MHz after them and `tail` at its end.
std::string twoBandLog(const std::string& tail = "") {
    std::string log = readFile(kSourceDir / "examples" / "sample.dat");
    for (const char* call : {"OK1KPA", "OK1DOY", "OK1VMS"}) {
        log += "  432SSB 07-Jul-24 14:10   63  " + std::string(call) +
               "         59   59     3  JO70IF             28\r\n";
    }
    return log + tail;
}

TEST(BandNotice, TheLastLineOnStderrHoweverTheRunEnds) {
    struct Case {
        const char* why;
        std::string keys;
        bool ediIsADevice;
        int status;
        std::string errorsBefore;  // what stderr holds before the notice
    } cases[] = {
        {"a complete run", sampleKeys(), false, 0,
         "vhfedi: wrote OK1ABC.edi (65 QSOs, 11160 points), sample.log, sample.asc, "
         "sample.abc\n"},
        {"Escape at the first confirmation", kSampleStartKeys + "x\r\x1b", false, 4,
         kSampleEndedEarly},
        {"the keys end at a field", kSampleStartKeys + "x\rA", false, 3,
         "vhfedi: standard input ended while a key was awaited\n" + kSampleEndedEarly},
        {"the EDI file is a device", sampleKeys(), true, 1,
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
        EXPECT_EQ(result.screen.find("split the log"), std::string::npos);
        if (c.status != 0) continue;
        // The files are those of one log: every QSO in the exchange file and the EDI records,
        // the band of the first QSO in the header.
        EXPECT_EQ(crlfLines(readFile("sample.asc")).size(), 65u);
        const std::string edi = readFile("OK1ABC.edi");
        EXPECT_NE(edi.find("\r\nPBand=144 MHz\r\n"), std::string::npos);
        EXPECT_NE(edi.find("\r\n[QSORecords;65]\r\n"), std::string::npos);
    }
}

TEST(BandNotice, NoneForOneBandOrAConversionThatFailed) {
    {
        // The sample holds 144 MHz alone; a prefix of 144 is the same band as one of 2.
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
