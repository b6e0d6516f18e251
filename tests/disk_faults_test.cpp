// Whole runs in this process on a disk in memory: the file layer's failures that a real disk
// gives only by chance or not to root (a failed fsync, rename or close, a log that cannot be
// read), and reads that come in pieces.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "run/recovery.h"
#include "run/run_loop.h"
#include "support/fake_disk.h"
#include "support/files.h"
#include "support/n6tr_lines.h"
#include "support/scripted_console.h"
#include "textfiles/channels.h"

namespace vhfedi {
namespace {

using testing::FakeDisk;
using testing::kSampleExpected;
using testing::kSampleStartKeys;
using testing::kSourceDir;
using testing::readFile;
using testing::sampleKeys;
using Call = FakeDisk::Call;

const std::string kEarlierBackup = "earlier backup\r\n";

// A disk with the sample log.
FakeDisk sampleDisk() {
    FakeDisk disk;
    disk.files["sample.dat"] = readFile(kSourceDir / "examples" / "sample.dat");
    return disk;
}

// A run of the steps on the disk up to `stop`, its channels closed at the end as the tool
// closes them.
struct DiskRun {
    DiskRun(Disk& disk, std::string keys) : console(std::move(keys)), channels(disk) {}

    // The reason the run ended with, or empty when it went to `stop`.
    std::string run(Step stop = Step::Done) {
        std::string reason;
        try {
            runSteps(stages, Step::StartDialogue, stop);
        } catch (const RunEnded& ended) {
            EXPECT_EQ(ended.outcome(), RunOutcome::ErrorEnd);
            reason = ended.reason();
        }
        channels.closeAll();
        return reason;
    }
    bool shows(std::string_view text) const {
        return console.screen().text().find(text) != std::string::npos;
    }

    ScriptedConsole console;
    Channels channels;
    Run stages{console, channels};
};

std::string reasonFor(const std::string& file, int error) {
    return "vhfedi: " + file + ": " + std::strerror(error);
}

// The backup is replaced through a temporary file: whichever step fails, the old backup stays
// byte for byte, the temporary file goes, no file stays open, and the run ends with the general
// error message and the backup's name on stderr.
TEST(DiskFaults, TheBackupThatCannotBeReplacedStaysAsItWas) {
    const struct Case {
        Call call;
        int error;
    } cases[] = {{Call::Write, ENOSPC},
                 {Call::Sync, EIO},
                 {Call::Close, EIO},
                 {Call::Rename, EACCES},
                 {Call::Create, EROFS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        // The working file and the backup of an earlier run.
        FakeDisk disk = sampleDisk();
        disk.files["reg1test.dat"] = readFile(kSampleExpected / "expected.reg1test.dat");
        disk.files["reg1test.bak"] = kEarlierBackup;
        disk.fail(c.call, "reg1test.bak.tmp", c.error);
        DiskRun run(disk, sampleKeys());
        EXPECT_EQ(run.run(), reasonFor("reg1test.bak", c.error));
        EXPECT_TRUE(run.shows(kGeneralErrorMessage));
        EXPECT_EQ(disk.files.at("reg1test.bak"), kEarlierBackup);
        EXPECT_FALSE(disk.files.contains("reg1test.bak.tmp"));
        EXPECT_EQ(disk.files.at("reg1test.dat"),
                  readFile(kSampleExpected / "expected.reg1test.dat"));
        EXPECT_EQ(disk.openCount(), 0u);
    }
}

// A write that fails when the header is flushed, and a close that fails after the last record:
// the EDI file is named on stderr and the run ends with the general error message.
TEST(DiskFaults, TheEdiFileThatCannotBeWrittenOrClosed) {
    const std::string ediFile = testing::kSampleEdiFile;
    {
        FakeDisk disk = sampleDisk();
        disk.fail(Call::Write, ediFile, ENOSPC);
        DiskRun run(disk, sampleKeys());
        EXPECT_EQ(run.run(), reasonFor(ediFile, ENOSPC));
        EXPECT_TRUE(run.shows(kGeneralErrorMessage));
        EXPECT_FALSE(run.shows("TITULNI LIST VE FORMATU EDI USPESNE VYTVOREN"));
        EXPECT_EQ(disk.files.at(ediFile), "");
        EXPECT_EQ(disk.openCount(), 0u);
    }
    FakeDisk disk = sampleDisk();
    disk.fail(Call::Close, ediFile, EIO);
    DiskRun run(disk, sampleKeys());
    EXPECT_EQ(run.run(), reasonFor(ediFile, EIO));
    EXPECT_TRUE(run.shows(kGeneralErrorMessage));
    EXPECT_FALSE(run.shows("DENIK ZE ZAVODU USPESNE PREVEDEN DO FORMATU EDI"));
    // Every byte was written before the close failed.
    EXPECT_EQ(disk.files.at(ediFile), readFile(kSampleExpected / "expected.edi"));
    EXPECT_EQ(disk.openCount(), 0u);
}

// Refused to root as to anyone: the fatal report, and no file written.
TEST(DiskFaults, ALogThatCannotBeReadEndsTheRunBeforeAnyFileIsWritten) {
    FakeDisk disk = sampleDisk();
    disk.fail(Call::OpenForReading, "sample.dat", EACCES);
    DiskRun run(disk, kSampleStartKeys + "x");
    EXPECT_EQ(run.run(), reasonFor("sample.dat", EACCES));
    EXPECT_TRUE(run.shows("\nPermission denied\nHit any key to return to system"));
    EXPECT_EQ(disk.files.size(), 1u);
    EXPECT_EQ(disk.openCount(), 0u);
}

// A log of about two read blocks whose lines end at every offset of the block's end: the
// conversion writes the same files whatever pieces the reads come in.
TEST(DiskFaults, ShortReadsGiveWhatOneWholeReadGives) {
    std::string log = "144MHZ LONG CONTEST\r\n";
    for (int i = 0; log.size() < 2 * kFileBlockSize; ++i) {
        testing::N6trQso qso;
        qso.sentSerial = std::to_string(i % 10000);
        qso.call =
            "OK" + std::to_string(i % 10) + std::string(1 + i % 7, static_cast<char>('A' + i % 26));
        qso.locator = "JO" + std::to_string(60 + i % 20) + "AA";
        // Lines of every length from 80 to 96, so that line ends fall on every offset.
        log += "  " + testing::n6trLine(qso) + std::string(i % 17, ' ') + (i % 3 ? "\r\n" : "\n");
        if (i % 101 == 0) log += "; note, " + std::to_string(i) + "\r";
    }
    const auto converted = [&](std::size_t mostPerRead) {
        FakeDisk disk;
        disk.files["long.dat"] = log;
        disk.mostPerRead = mostPerRead;
        DiskRun run(disk, "long\rJO70AA\rAA");
        EXPECT_EQ(run.run(Step::TitlePage), "");
        disk.files.erase("long.dat");
        return disk.files;
    };
    // Every item with its line, the lines the conversion skips too.
    const auto items = [&](std::size_t mostPerRead) {
        FakeDisk disk;
        disk.files["long.dat"] = log;
        disk.mostPerRead = mostPerRead;
        Channels channels(disk);
        channels.openForInput("long.dat", Channel::Dat);
        InputFile& input = channels.input(Channel::Dat);
        std::vector<std::pair<std::string, std::size_t>> read;
        while (!input.atEnd()) read.emplace_back(input.readItem(), input.lineOfLastRead());
        return read;
    };
    const auto whole = converted(kFileBlockSize);
    const auto wholeItems = items(kFileBlockSize);
    EXPECT_GT(whole.at("long.asc").size(), 100'000u);
    for (const std::size_t most : {std::size_t{1}, std::size_t{7}, std::size_t{4093},
                                   kFileBlockSize / 2 + 1, kFileBlockSize - 1}) {
        SCOPED_TRACE(most);
        EXPECT_EQ(converted(most), whole);
        EXPECT_EQ(items(most), wholeItems);
    }
}

// The sample's whole run with reads of 5 bytes: the working file and the exchange file read
// back in pieces give the files of a sound run.
TEST(DiskFaults, TheSampleReadInPiecesGivesItsFiles) {
    FakeDisk disk = sampleDisk();
    disk.mostPerRead = 5;
    DiskRun run(disk, sampleKeys());
    EXPECT_EQ(run.run(), "");
    const std::pair<const char*, const char*> files[] = {{"sample.log", "expected.log"},
                                                         {"sample.asc", "expected.asc"},
                                                         {"sample.abc", "expected.abc"},
                                                         {"reg1test.dat", "expected.reg1test.dat"},
                                                         {"OK1ABC.edi", "expected.edi"}};
    for (const auto& [name, expected] : files) {
        EXPECT_EQ(disk.files.at(name), readFile(kSampleExpected / expected)) << name;
    }
}

}  // namespace
}  // namespace vhfedi
