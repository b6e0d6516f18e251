// Whole EDI files written from a working file and an exchange file on disk and compared byte for
// byte with files written by hand, and the faults on the way, through the run loop's last steps
// and its central handler.
#include "edi/edi_writer.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>

#include "run/recovery.h"
#include "run/run_loop.h"
#include "support/files.h"
#include "support/scripted_console.h"
#include "textfiles/channels.h"

namespace vhfedi {
namespace {

namespace fs = std::filesystem;
using testing::dataFile;
using testing::FileSizeLimit;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Keys from a script; before each key is read the next queued action runs, as if the operator did
// something while the tool waited.
class OperatorConsole : public ScriptedConsole {
public:
    using ScriptedConsole::ScriptedConsole;
    // One entry is used up for each key read, whichever step reads it. A nullptr entry stands for
    // a key with nothing happening before it, and once the queue is empty keys are read without
    // any action.
    std::deque<std::function<void()>> beforeKeys;

    Key readKey() override {
        if (!beforeKeys.empty()) {
            // The action is taken out of the queue before it runs, so it may change the queue
            // itself without destroying the function being executed.
            auto action = std::move(beforeKeys.front());
            beforeKeys.pop_front();
            if (action) action();
        }
        return ScriptedConsole::readKey();
    }
};

// The last steps of a run, from the end of the remarks (two Enters) to the end of the EDI file,
// taken by the run loop with its central handler.
struct EdiRun {
    explicit EdiRun(std::string keys = {}) : console("\r\r" + std::move(keys)) {}

    // Puts in place the callsign and the base name that the steps before the remarks would have
    // supplied, then enters the run at the remarks step. The callsign decides the name of the EDI
    // file, the base name that of the .asc file.
    RunOutcome run(const std::string& callsign, const std::string& baseName) {
        stages.titlePage.setValue(TitlePage::kCallsignField, callsign);
        stages.answers.baseName = baseName;
        // The two Enters that end the remarks come before the keys of the case.
        if (!console.beforeKeys.empty())
            console.beforeKeys.insert(console.beforeKeys.begin(), 2, nullptr);
        // Completed stands when runSteps simply returns; an early end arrives as RunEnded and
        // brings its own outcome. Any other exception passes through and fails the test.
        RunOutcome outcome = RunOutcome::Completed;
        try {
            runSteps(stages, Step::Remarks);
        } catch (const RunEnded& ended) {
            outcome = ended.outcome();
        }
        // The way out closes every file with what it holds.
        try {
            // Closing may itself fail, for example when buffered text no longer fits on the disk.
            // That error is dropped here because the outcome has already been decided and is what
            // the test wants to see.
            channels.closeAll();
        } catch (const RuntimeError&) {
        }
        return outcome;
    }

    std::string shown() const {
        std::string text = console.screen().text();
        // On a screen that is empty or holds only line ends, find_last_not_of returns npos; adding
        // 1 wraps it to 0 and the whole text is erased. Because trailing line ends go, the message
        // expected last in a test is written without one.
        text.erase(text.find_last_not_of('\n') + 1);
        return text;
    }

    // The order matters: stages is built from references to console and channels, so both must
    // exist before it and be destroyed after it.
    OperatorConsole console;
    Channels channels;
    Run stages{console, channels};
};

// Text without a match comes back unchanged.
std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

const std::string kKomentar = "\nKOMENTAR USPESNE VYTVOREN\n";
const std::string kTitulni = "TITULNI LIST VE FORMATU EDI USPESNE VYTVOREN\n";
const std::string kDenik = "DENIK ZE ZAVODU USPESNE PREVEDEN DO FORMATU EDI";
const std::string kMissing = std::string(kMissingFileMessage) + "\n";
const std::string kGeneral(kGeneralErrorMessage);
const std::string kAccessError = "Path/File access error\nHit any key to return to system";

// The remarks editor leaves the working file open for writing on channel 1; here it is still
// unwritten in its buffer, so the header only reads it whole if every channel is closed first.
void leaveWorkingFileOpen(Channels& channels, const std::string& content) {
    channels.openForOutput("reg1test.dat", Channel::WorkingFile);
    channels.output(Channel::WorkingFile).print(content);
}

// The whole path without a fault: the remarks end, the header is copied from the working file, and
// the exchange file is counted and then converted. The /P in the callsign must not reach the file
// name. The recovery stage still names the records step afterwards, as it tells where the run was
// and not that something failed.
TEST(EdiWriter, LogOverTwoPagesWithDupesCommasAndRemarks) {
    TempDir dir;
    writeFile("cq.asc", dataFile("edi/contest/cq.asc"));
    EdiRun edi;
    leaveWorkingFileOpen(edi.channels, dataFile("edi/contest/reg1test.dat"));

    EXPECT_EQ(edi.run("OK1ABC/P", "cq"), RunOutcome::Completed);
    EXPECT_EQ(readFile("OK1ABC.edi"), dataFile("edi/contest/OK1ABC.edi"));
    EXPECT_EQ(edi.shown(), kKomentar + kTitulni + kDenik);
    EXPECT_FALSE(edi.stages.lastError);
    EXPECT_EQ(edi.stages.recoveryStage, RecoveryStage::EdiRecords);
    for (Channel channel :
         {Channel::WorkingFile, Channel::Edi, Channel::Backup, Channel::ExchangeIn}) {
        EXPECT_FALSE(edi.channels.isOpen(channel)) << static_cast<int>(channel);
    }
}

// With no exchange lines the count is 0, so the section line is written and no record follows it.
// An empty exchange file is thus a normal run, unlike a missing one. The callsign also takes the
// prefix path, where XY is dropped.
TEST(EdiWriter, EmptyExchangeFileAndOnlyTheRemarksMarker) {
    TempDir dir;
    writeFile("empty.asc", "");
    writeFile("reg1test.dat", dataFile("edi/empty/reg1test.dat"));
    EdiRun edi;

    EXPECT_EQ(edi.run("XY/ABCDE", "empty"), RunOutcome::Completed);
    EXPECT_EQ(readFile("ABCDE.edi"), dataFile("edi/empty/ABCDE.edi"));
    EXPECT_EQ(edi.shown(), kKomentar + kTitulni + kDenik);
}

// The working file's lines with line `number` (from 1) replaced.
std::string withLine(const std::string& text, int number, const std::string& line) {
    std::size_t start = 0;
    // Each round moves start past one CR LF, so number 1 needs no round and starts at 0. The text
    // must hold at least `number` lines ending in CR LF, since a failed search is not noticed.
    for (int i = 1; i < number; ++i) start = text.find("\r\n", start) + 2;
    // The tail begins at the old line's own CR LF, so the new line is passed without one.
    return text.substr(0, start) + line + text.substr(text.find("\r\n", start));
}

// Field 30 is the first value of key 27 and is only copied, while the number in the section line
// comes from countExchangeLines. The three values are a text, nothing and a wrong number; the
// empty one gives "CQSOs=;1", as that value has no default.
TEST(EdiWriter, RecordsAreCountedWhateverFieldThirtyClaims) {
    const std::string expected = dataFile("edi/contest/OK1ABC.edi");
    for (const std::string typed : {"sixty two", "", "60"}) {
        // A new folder for each value, so that no EDI file from the round before can satisfy the
        // comparison.
        TempDir dir;
        writeFile("cq.asc", dataFile("edi/contest/cq.asc"));
        writeFile("reg1test.dat", withLine(dataFile("edi/contest/reg1test.dat"), 30, typed));
        EdiRun edi;

        EXPECT_EQ(edi.run("OK1ABC/P", "cq"), RunOutcome::Completed) << typed;
        // The claim stays as typed; the section declares the 33 records that follow.
        const std::string claimed = "CQSOs=" + typed + ";1\r\n";
        EXPECT_EQ(readFile("OK1ABC.edi"), replaceFirst(expected, "CQSOs=33;1\r\n", claimed))
            << typed;
    }
}

// The exchange file does not exist at first, so the first attempt fails and a key is awaited. The
// file that appears meanwhile has two lines, and the new attempt must count those.
TEST(EdiWriter, RecordsOfTheExchangeFileAsItIsWhenOpenedAgain) {
    TempDir dir;
    writeFile("reg1test.dat", dataFile("edi/contest/reg1test.dat"));
    const std::string cq = dataFile("edi/contest/cq.asc");
    // The inner search finds the first CR LF, the outer one starts behind it and finds the second;
    // the final 2 keeps that line end in the text.
    const std::string twoLines = cq.substr(0, cq.find("\r\n", cq.find("\r\n") + 2) + 2);
    EdiRun edi("x");
    edi.console.beforeKeys = {[&] { writeFile("cq.asc", twoLines); }};

    EXPECT_EQ(edi.run("OK1ABC/P", "cq"), RunOutcome::Completed);
    const std::string expected = dataFile("edi/contest/OK1ABC.edi");
    const std::string header = expected.substr(0, expected.find("[QSORecords;"));
    // The search starts at the end of the header because the tag line [REG1TEST;1] also ends in a
    // bracket and CR LF. The 3 skips the bracket and the line end, which leaves the bare records.
    const std::string records = expected.substr(expected.find("]\r\n", header.size()) + 3);
    const std::string firstTwo =
        records.substr(0, records.find("\r\n", records.find("\r\n") + 2) + 2);
    // One header and one section line: the failed attempt must have left nothing behind. This
    // holds because writeQsoRecords opens the exchange file for counting before it prints
    // anything.
    EXPECT_EQ(readFile("OK1ABC.edi"), header + "[QSORecords;2]\r\n" + firstTwo);
}

// An EDI file of an earlier run, which a run that ends before its last record leaves alone.
const std::string kEarlierEdi = "[REG1TEST;1]\r\nTName=earlier\r\n";

// No temporary file is left behind, however the run ended.
void expectNoTemporaryFile() {
    for (const auto& entry : fs::directory_iterator(".")) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
}

TEST(EdiWriter, ExchangeFileMissingWaitsForAKeyBeforeEachAttempt) {
    const std::string expected = dataFile("edi/contest/OK1ABC.edi");
    const auto restore = [] { writeFile("cq.asc", dataFile("edi/contest/cq.asc")); };
    struct Case {
        const char* why;
        std::string keys;
        std::deque<std::function<void()>> beforeKeys;
        RunOutcome outcome;
        std::string screenAfterTitulni;
        std::string ediFile;
    } cases[] = {
        {"restored while the first key is awaited",
         "x",
         {restore},
         RunOutcome::Completed,
         kMissing + kDenik,
         expected},
        {"restored at the second key",
         "xy",
         {nullptr, restore},
         RunOutcome::Completed,
         kMissing + kMissing + kDenik,
         expected},
        {"Escape gives up", "\x1b", {}, RunOutcome::ErrorEnd, kMissing + kGeneral, kEarlierEdi},
        {"Escape after one more attempt",
         "x\x1b",
         {},
         RunOutcome::ErrorEnd,
         kMissing + kMissing + kGeneral,
         kEarlierEdi},
    };
    for (auto& c : cases) {
        TempDir dir;
        writeFile("reg1test.dat", dataFile("edi/contest/reg1test.dat"));
        writeFile("OK1ABC.edi", kEarlierEdi);
        EdiRun edi(c.keys);
        edi.console.beforeKeys = c.beforeKeys;

        EXPECT_EQ(edi.run("OK1ABC/P", "cq"), c.outcome) << c.why;
        EXPECT_EQ(edi.shown(), kKomentar + kTitulni + c.screenAfterTitulni) << c.why;
        EXPECT_EQ(readFile("OK1ABC.edi"), c.ediFile) << c.why;
        expectNoTemporaryFile();
        // The attempt that restored the file did not fail; the last one that gave up did.
        EXPECT_EQ(edi.stages.edi.failure(),
                  c.outcome == RunOutcome::Completed ? "" : "cq.asc: No such file or directory")
            << c.why;
        EXPECT_EQ(edi.stages.edi.written(), c.outcome == RunOutcome::Completed) << c.why;
        EXPECT_EQ(edi.console.keysLeft(), 0u) << c.why;
        ASSERT_TRUE(edi.stages.lastError) << c.why;
        EXPECT_EQ(edi.stages.recoveryStage, RecoveryStage::EdiRecords) << c.why;
        EXPECT_EQ(edi.stages.lastError->code(), kFileNotFound) << c.why;
    }
}

TEST(EdiWriter, FaultsThatEndTheRun) {
    const std::string working = dataFile("edi/contest/reg1test.dat");
    std::string shortWorking;
    for (int field = 1; field <= 20; ++field) shortWorking += "v" + std::to_string(field) + "\r\n";

    struct Case {
        const char* why;
        std::function<void()> setup;
        std::string screenAfterKomentar;
        RecoveryStage stage;
        int code;
        std::function<void()> check;
    } cases[] = {
        {"working file gone when the header starts", [] { writeFile("cq.asc", ""); }, kGeneral,
         RecoveryStage::EdiHeader, kFileNotFound, [] { EXPECT_FALSE(fs::exists("OK1ABC.edi")); }},
        {"a working file of 20 values leaves the earlier EDI file",
         [&] {
             writeFile("reg1test.dat", shortWorking);
             writeFile("OK1ABC.edi", kEarlierEdi);
         },
         kGeneral, RecoveryStage::EdiHeader, kInputPastEnd,
         [&] { EXPECT_EQ(readFile("OK1ABC.edi"), kEarlierEdi); }},
        // A file that is not a plain file is told as it is, at a key, in any step.
        {"the callsign names a folder",
         [&] {
             writeFile("reg1test.dat", working);
             fs::create_directory("OK1ABC.edi");
         },
         kAccessError, RecoveryStage::EdiHeader, kPathFileAccessError,
         [] { EXPECT_TRUE(fs::is_directory("OK1ABC.edi")); }},
        {"the callsign names a device",
         [&] {
             writeFile("reg1test.dat", working);
             writeFile("cq.asc", dataFile("edi/contest/cq.asc"));
             fs::create_symlink("/dev/full", "OK1ABC.edi");
         },
         kAccessError, RecoveryStage::EdiHeader, kPathFileAccessError,
         [] { EXPECT_TRUE(fs::is_symlink("OK1ABC.edi")); }},
        {"the exchange file is a folder: no EDI file",
         [&] {
             writeFile("reg1test.dat", working);
             fs::create_directory("cq.asc");
         },
         kTitulni + kAccessError, RecoveryStage::EdiRecords, kPathFileAccessError,
         [&] { EXPECT_FALSE(fs::exists("OK1ABC.edi")); }},
        {"the temporary file's name is a folder: refused as itself",
         [&] {
             writeFile("reg1test.dat", working);
             writeFile("OK1ABC.edi", kEarlierEdi);
             fs::create_directory("OK1ABC.edi.tmp");
         },
         kAccessError, RecoveryStage::EdiHeader, kPathFileAccessError,
         [] {
             EXPECT_TRUE(fs::is_directory("OK1ABC.edi.tmp"));
             EXPECT_EQ(readFile("OK1ABC.edi"), kEarlierEdi);
         }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        c.setup();
        EdiRun edi("x");

        EXPECT_EQ(edi.run("OK1ABC/P", "cq"), RunOutcome::ErrorEnd) << c.why;
        EXPECT_EQ(edi.shown(), kKomentar + c.screenAfterKomentar) << c.why;
        ASSERT_TRUE(edi.stages.lastError) << c.why;
        EXPECT_EQ(edi.stages.recoveryStage, c.stage) << c.why;
        EXPECT_EQ(edi.stages.lastError->code(), c.code) << c.why;
        // The general message awaits no key; the access error's report awaits one.
        EXPECT_EQ(edi.console.keysLeft(), c.code == kPathFileAccessError ? 0u : 1u) << c.why;
        EXPECT_FALSE(edi.stages.edi.written()) << c.why;
        c.check();
        if (!fs::is_directory("OK1ABC.edi.tmp")) expectNoTemporaryFile();
    }
}

TEST(EdiWriter, DiskFullInTheRecordsIsNeverReportedAsSuccess) {
    TempDir dir;
    writeFile("reg1test.dat", dataFile("edi/contest/reg1test.dat"));
    writeFile("cq.asc", dataFile("edi/contest/cq.asc"));
    writeFile("OK1ABC.edi", kEarlierEdi);
    const std::string expected = dataFile("edi/contest/OK1ABC.edi");
    const std::size_t room = expected.find("[QSORecords;") + 100;
    EdiRun edi;
    {
        FileSizeLimit limit(room);
        EXPECT_EQ(edi.run("OK1ABC/P", "cq"), RunOutcome::ErrorEnd);
    }
    EXPECT_EQ(edi.shown(), kKomentar + kTitulni + kGeneral);
    ASSERT_TRUE(edi.stages.lastError);
    // The file size limit fails the write with EFBIG.
    EXPECT_EQ(edi.stages.lastError->code(), kDeviceIoError);
    EXPECT_EQ(edi.stages.recoveryStage, RecoveryStage::EdiRecords);
    EXPECT_EQ(readFile("OK1ABC.edi"), kEarlierEdi);
    expectNoTemporaryFile();
    EXPECT_EQ(edi.stages.edi.failure(), "OK1ABC.edi: File too large");
}

}  // namespace
}  // namespace vhfedi
