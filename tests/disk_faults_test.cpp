// Whole runs in this process on a disk in memory: the file layer's failures that a real disk
// gives only by chance or not to root (a failed fsync, rename or close, a log that cannot be
// read), and reads that come in pieces.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "console/signal_watch.h"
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

// The EDI file is written beside its name and renamed over it once whole: whichever step fails,
// an earlier EDI file stays byte for byte, the temporary file goes, no file stays open, and the
// run ends with the general error message, the EDI file named on stderr.
TEST(DiskFaults, TheEdiFileThatCannotBeWrittenOrPutInPlaceLeavesTheEarlierOne) {
    const std::string ediFile = testing::kSampleEdiFile;
    const std::string temporary = ediFile + ".tmp";
    const std::string earlier = "[REG1TEST;1]\r\nTName=earlier\r\n";
    const struct Case {
        Call call;
        int error;
        const char* notShown;  // the stage message that the failure comes before
    } cases[] = {
        // The header is flushed before it is reported done.
        {Call::Write, ENOSPC, "TITULNI LIST VE FORMATU EDI USPESNE VYTVOREN"},
        {Call::Sync, EIO, "DENIK ZE ZAVODU USPESNE PREVEDEN DO FORMATU EDI"},
        {Call::Close, EIO, "DENIK ZE ZAVODU USPESNE PREVEDEN DO FORMATU EDI"},
        {Call::Rename, EACCES, "DENIK ZE ZAVODU USPESNE PREVEDEN DO FORMATU EDI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        FakeDisk disk = sampleDisk();
        disk.files[ediFile] = earlier;
        disk.fail(c.call, temporary, c.error);
        DiskRun run(disk, sampleKeys());
        EXPECT_EQ(run.run(), reasonFor(ediFile, c.error));
        EXPECT_TRUE(run.shows(kGeneralErrorMessage));
        EXPECT_FALSE(run.shows(c.notShown));
        EXPECT_EQ(disk.files.at(ediFile), earlier);
        EXPECT_FALSE(disk.files.contains(temporary));
        EXPECT_FALSE(run.stages.edi.written());
        EXPECT_EQ(run.stages.edi.failure(), ediFile + ": " + std::strerror(c.error));
        EXPECT_EQ(disk.openCount(), 0u);
    }
}

// The exchange file removed while the title page runs: the records step waits for a key, and
// when the keys end there the temporary file goes with the run and the earlier EDI file stays.
// The records section starts again after each key with the same temporary file, which takes
// the EDI file's place once the exchange file is back.
TEST(DiskFaults, TheExchangeFileGoneLeavesTheEarlierEdiFileUntilItIsBack) {
    const std::string earlier = "[REG1TEST;1]\r\nTName=earlier\r\n";
    const std::string exchange = readFile(kSampleExpected / "expected.asc");
    for (const bool putBack : {false, true}) {
        SCOPED_TRACE(putBack ? "put back" : "keys ended");
        FakeDisk disk = sampleDisk();
        disk.files["OK1ABC.edi"] = earlier;
        bool removed = false;
        int attempts = 0;
        disk.beforeCall = [&](Call call, const std::string& name) {
            // Removed once the conversion has closed it, when the working file is first read.
            if (call == Call::OpenForReading && name == "reg1test.dat" && !removed) {
                disk.files.erase("sample.asc");
                removed = true;
            }
            if (call == Call::OpenForReading && name == "sample.asc" && ++attempts == 3 &&
                putBack) {
                disk.files["sample.asc"] = exchange;
            }
        };
        // Two keys at the message: after the first the file is still gone.
        DiskRun run(disk, sampleKeys() + "xx");
        RunOutcome outcome = RunOutcome::Completed;
        try {
            runSteps(run.stages);
        } catch (const RunEnded& ended) {
            outcome = ended.outcome();
        }
        run.channels.closeAll();
        EXPECT_EQ(outcome, putBack ? RunOutcome::Completed : RunOutcome::InputEnded);
        // Three attempts; the one that finds the file reads it twice, to count and to write.
        EXPECT_EQ(attempts, putBack ? 4 : 3);
        EXPECT_FALSE(disk.files.contains("OK1ABC.edi.tmp"));
        EXPECT_EQ(disk.openCount(), 0u);
        if (putBack) {
            EXPECT_EQ(disk.files.at("OK1ABC.edi"), readFile(kSampleExpected / "expected.edi"));
            EXPECT_TRUE(run.stages.edi.written());
            continue;
        }
        EXPECT_EQ(disk.files.at("OK1ABC.edi"), earlier);
        EXPECT_FALSE(run.stages.edi.written());
        EXPECT_EQ(run.stages.edi.failure(), "sample.asc: No such file or directory");
    }
}

// A full disk under each file the conversion writes: the run ends with the fatal report, the file
// named on stderr, and no title page; the other files of the conversion that were done are
// whole.
TEST(DiskFaults, AFullDiskInTheConversionEndsTheRunWithTheFatalReport) {
    const struct Case {
        const char* full;
        std::vector<std::string> whole;
        std::vector<std::string> absent;
    } cases[] = {
        // The log is closed first, when the conversion ends; the exchange file stays open for
        // the dupe sheet and is closed after it.
        {"sample.log", {"sample.asc"}, {"sample.abc"}},
        {"sample.asc", {"sample.log", "sample.abc"}, {}},
        {"sample.abc", {"sample.log", "sample.asc"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        FakeDisk disk = sampleDisk();
        disk.full.insert(c.full);
        DiskRun run(disk, sampleKeys());
        EXPECT_EQ(run.run(), reasonFor(c.full, ENOSPC));
        EXPECT_TRUE(run.shows("\nDisk full\nHit any key to return to system"));
        EXPECT_FALSE(run.shows("Chcete upravit"));
        for (const std::string& name : c.whole) {
            EXPECT_EQ(disk.files.at(name),
                      readFile(kSampleExpected / ("expected" + name.substr(6))))
                << name;
        }
        for (const std::string& name : c.absent) EXPECT_FALSE(disk.files.contains(name)) << name;
        EXPECT_FALSE(disk.files.contains("reg1test.dat"));
        EXPECT_EQ(disk.openCount(), 0u);
    }
}

// The working file fails at its first value, after the backup took the earlier one: the general
// message, the working file named, the backup holding the earlier title page.
TEST(DiskFaults, AFullDiskUnderTheWorkingFileEndsTheRunWithTheGeneralMessage) {
    FakeDisk disk = sampleDisk();
    const std::string earlier = readFile(kSampleExpected / "expected.reg1test.dat");
    disk.files["reg1test.dat"] = earlier;
    disk.full.insert("reg1test.dat");
    DiskRun run(disk, kSampleStartKeys + "N" + sampleKeys().substr(kSampleStartKeys.size()));
    EXPECT_EQ(run.run(), reasonFor("reg1test.dat", ENOSPC));
    EXPECT_TRUE(run.shows(kGeneralErrorMessage));
    EXPECT_EQ(disk.files.at("reg1test.bak"), earlier);
    EXPECT_EQ(disk.files.at("reg1test.dat"), "");
    EXPECT_EQ(disk.files.at("sample.asc"), readFile(kSampleExpected / "expected.asc"));
    EXPECT_EQ(disk.openCount(), 0u);
}

// A call that a signal interrupts is made again when the signal does not end the run (SIGWINCH,
// SIGCHLD, a stop and continue), and the run writes what a sound run writes. One that is
// interrupted while SIGINT, SIGTERM or SIGHUP is pending ends the run as that signal does at a
// key, never as an I/O error; a backup half made goes with it.
TEST(DiskFaults, AnInterruptedCallIsMadeAgainUnlessASignalEndsTheRun) {
    const struct Case {
        Call call;
        const char* file;
        bool backedUp;  // the backup is made before the call
    } cases[] = {
        {Call::OpenForReading, "sample.dat", false}, {Call::Read, "sample.dat", false},
        {Call::Create, "sample.log", false},         {Call::Write, "sample.asc", false},
        {Call::Read, "reg1test.dat", false},         {Call::Write, "reg1test.bak.tmp", false},
        {Call::Sync, "reg1test.bak.tmp", false},     {Call::Rename, "reg1test.bak.tmp", false},
        {Call::Create, "OK1ABC.edi.tmp", true},      {Call::Write, "OK1ABC.edi.tmp", true},
        {Call::OpenForReading, "sample.asc", true},  {Call::Sync, "OK1ABC.edi.tmp", true},
        {Call::Rename, "OK1ABC.edi.tmp", true},
    };
    const std::string earlier = readFile(kSampleExpected / "expected.reg1test.dat");
    // Edit mode declined: the title page typed afresh over the earlier one.
    const std::string keys = kSampleStartKeys + "N" + sampleKeys().substr(kSampleStartKeys.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", call " + std::to_string(static_cast<int>(c.call)));
        for (const int signal : {0, SIGTERM}) {
            FakeDisk disk = sampleDisk();
            disk.files["reg1test.dat"] = earlier;
            disk.fail(c.call, c.file, EINTR);
            disk.signal = signal;
            DiskRun run(disk, keys);
            if (signal == 0) {
                EXPECT_EQ(run.run(), "");
                const std::pair<const char*, const char*> files[] = {
                    {"sample.log", "expected.log"},
                    {"sample.asc", "expected.asc"},
                    {"sample.abc", "expected.abc"},
                    {"reg1test.dat", "expected.reg1test.dat"},
                    {"OK1ABC.edi", "expected.edi"}};
                for (const auto& [name, expected] : files) {
                    EXPECT_EQ(disk.files.at(name), readFile(kSampleExpected / expected)) << name;
                }
                EXPECT_EQ(disk.files.at("reg1test.bak"), earlier);
                EXPECT_EQ(disk.files.size(), 7u);
                continue;
            }
            try {
                run.run();
                ADD_FAILURE() << "the run went on after the signal";
            } catch (const Interrupted& interrupted) {
                EXPECT_EQ(interrupted.signalNumber(), SIGTERM);
            }
            run.channels.closeAll();
            EXPECT_FALSE(run.stages.lastError.has_value());
            EXPECT_FALSE(run.shows(errorMessage(kDeviceIoError)));
            EXPECT_FALSE(run.shows(kGeneralErrorMessage));
            EXPECT_FALSE(disk.files.contains("reg1test.bak.tmp"));
            EXPECT_EQ(disk.files.contains("reg1test.bak"), c.backedUp);
            EXPECT_FALSE(disk.files.contains("OK1ABC.edi"));
            EXPECT_FALSE(disk.files.contains("OK1ABC.edi.tmp"));
            EXPECT_EQ(disk.openCount(), 0u);
        }
    }
}

// The temporary file of a backup that failed is removed, however often a signal interrupts the
// removal: the run ends as the failure ends it.
TEST(DiskFaults, TheTemporaryFileGoesThoughItsRemovalIsInterrupted) {
    for (const int signal : {0, SIGTERM}) {
        FakeDisk disk = sampleDisk();
        disk.files["reg1test.dat"] = readFile(kSampleExpected / "expected.reg1test.dat");
        disk.fail(Call::Rename, "reg1test.bak.tmp", EACCES);
        disk.fail(Call::Unlink, "reg1test.bak.tmp", EINTR);
        disk.signal = signal;
        DiskRun run(disk, sampleKeys());
        EXPECT_EQ(run.run(), reasonFor("reg1test.bak", EACCES));
        EXPECT_FALSE(disk.files.contains("reg1test.bak.tmp"));
        EXPECT_FALSE(disk.files.contains("reg1test.bak"));
    }
}

// A signal while a step writes a file and asks for no key (SIGINT, SIGTERM or SIGHUP, as the
// signal watch sees it) ends the run at the end of that step; the files the step wrote are
// whole. A signal while the records are written ends the run before the EDI file takes its
// name. Once it has, every file is written: the run goes to its end, and the caller tells the
// signal.
TEST(DiskFaults, ASignalDuringAStepEndsTheRunAtItsEnd) {
    const struct Case {
        const char* file;
        Call call;
        int nth;
        bool interrupted;
        const char* shownLast;  // the last stage message shown, empty: none
    } cases[] = {
        {"sample.log", Call::Write, 1, true, ""},
        {"OK1ABC.edi.tmp", Call::Write, 1, true, "TITULNI LIST VE FORMATU EDI USPESNE VYTVOREN"},
        {"OK1ABC.edi.tmp", Call::Write, 2, true, "TITULNI LIST VE FORMATU EDI USPESNE VYTVOREN"},
        {"OK1ABC.edi.tmp", Call::Rename, 1, false,
         "DENIK ZE ZAVODU USPESNE PREVEDEN DO FORMATU EDI"},
    };
    const std::string earlier = "[REG1TEST;1]\r\nTName=earlier\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", call " + std::to_string(static_cast<int>(c.call)) +
                     " " + std::to_string(c.nth));
        FakeDisk disk = sampleDisk();
        disk.files["OK1ABC.edi"] = earlier;
        int calls = 0;
        disk.beforeCall = [&](Call call, const std::string& name) {
            if (call == c.call && name == c.file && ++calls == c.nth) ::raise(SIGTERM);
        };
        SignalWatch watch;
        DiskRun run(disk, sampleKeys());
        std::string reason = "interrupted";
        try {
            reason = run.run();
        } catch (const Interrupted& interrupted) {
            EXPECT_EQ(interrupted.signalNumber(), SIGTERM);
            run.channels.closeAll();
        }
        EXPECT_EQ(reason, c.interrupted ? "interrupted" : "");
        EXPECT_EQ(SignalWatch::pending(), SIGTERM);
        if (*c.shownLast != '\0') {
            EXPECT_TRUE(run.shows(std::string(c.shownLast) + "\n")) << c.shownLast;
        }
        EXPECT_FALSE(run.shows(c.interrupted ? "DENIK ZE ZAVODU" : "Hit any key"));
        for (const auto& [name, expected] :
             {std::pair{"sample.log", "expected.log"}, std::pair{"sample.asc", "expected.asc"},
              std::pair{"sample.abc", "expected.abc"}}) {
            EXPECT_EQ(disk.files.at(name), readFile(kSampleExpected / expected)) << name;
        }
        if (c.file == std::string("sample.log")) {
            EXPECT_FALSE(disk.files.contains("reg1test.dat"));
        }
        EXPECT_EQ(disk.files.at("OK1ABC.edi"),
                  c.interrupted ? earlier : readFile(kSampleExpected / "expected.edi"));
        EXPECT_EQ(run.stages.edi.written(), !c.interrupted);
        EXPECT_EQ(run.stages.edi.failure(), "");
        EXPECT_FALSE(disk.files.contains("OK1ABC.edi.tmp"));
        EXPECT_EQ(disk.openCount(), 0u);
    }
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
