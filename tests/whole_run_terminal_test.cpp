// The built binary in a real 80x25 terminal under tmux: the bundled sample typed key by key with
// the screens checked on the way, runs ended by Escape and by signals, and files that vanish
// while the remarks are typed. Every way out must leave the terminal as it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <set>

#include "support/files.h"
#include "support/title_listing.h"
#include "support/tmux_session.h"
#include "textfiles/text.h"
#include "titlepage/catalogue.h"

namespace vhfedi::testing {
namespace {

namespace fs = std::filesystem;
using Snapshot = TmuxSession::Snapshot;

const std::string kBanner =
    std::string(11, ' ') + "PROGRAM PRO PREVOD DAT Z FORMATU N6TR DO FORMATU EUROPEAN VHF A EDI";
const std::string kVersion = std::string(27, ' ') + "VERZE 2.0";
constexpr const char* kConfirmQuestion = "JE ZAPIS SPRAVNY? (A/N)";
constexpr const char* kWriteQuestion = "zapsat radek? A/N";  // its trailing blank is not captured
constexpr const char* kMissingFile = "soubor neni k dispozici, nebo byl zadan nespravny nazev.";
constexpr const char* kGeneralError = "Obecna chyba programu, pokracujte prosim pozorneji.";
constexpr const char* kRemarksDone = "KOMENTAR USPESNE VYTVOREN";
constexpr const char* kHeaderDone = "TITULNI LIST VE FORMATU EDI USPESNE VYTVOREN";
constexpr const char* kRecordsDone = "DENIK ZE ZAVODU USPESNE PREVEDEN DO FORMATU EDI";
constexpr int kRows = 25;

// The fields whose values the run offers from the log, each taken with a single A.
bool isOffered(int field) {
    for (int offered : {2, 3, 5, 10, 30, 32, 46, 47, 48}) {
        if (field == offered) return true;
    }
    return false;
}

// examples/sample.keys cut where the dialogue asks: the start dialogue, the 48 values each
// confirmed with A (the offered ones taken with A alone), and the remarks (one line, written
// with A, then Enter twice).
struct SampleKeys {
    std::string baseName;
    std::string locator;
    std::string distancesAnswer;
    std::string dupesAnswer;
    std::vector<std::string> values;  // as typed, fields 1 to 48; empty where offered
    std::string remark;
    std::string remarkAnswer;
};

SampleKeys readSampleKeys() {
    const std::string keys = readFile(kSourceDir / "examples" / "sample.keys");
    std::size_t at = 0;
    const auto line = [&] {
        const auto end = keys.find('\r', at);
        if (end == std::string::npos) throw std::runtime_error("sample.keys: a line without Enter");
        std::string text = keys.substr(at, end - at);
        at = end + 1;
        return text;
    };
    const auto key = [&] {
        if (at >= keys.size()) throw std::runtime_error("sample.keys ends too early");
        return keys.substr(at++, 1);
    };
    SampleKeys sample;
    sample.baseName = line();
    sample.locator = line();
    sample.distancesAnswer = key();
    sample.dupesAnswer = key();
    for (int field = 1; field <= kTitleValueCount; ++field) {
        sample.values.push_back(isOffered(field) ? std::string() : line());
        if (key() != "A") throw std::runtime_error("sample.keys: a value not confirmed with A");
    }
    sample.remark = line();
    sample.remarkAnswer = key();
    if (keys.substr(at) != "\r\r") throw std::runtime_error("sample.keys: no end of the remarks");
    return sample;
}

const SampleKeys& sampleKeys() {
    static const SampleKeys keys = readSampleKeys();
    return keys;
}

// The working file of the sample run, one entry per line: the 48 confirmed values, the marker,
// the remark.
const std::vector<std::string>& expectedWorkingLines() {
    static const auto lines = crlfLines(readFile(kSampleExpected / "expected.reg1test.dat"));
    return lines;
}

// The first `count` lines of the sample's working file, as the file holds them.
std::string workingFilePrefix(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += expectedWorkingLines().at(i) + "\r\n";
    return text;
}

std::string promptOf(int field) {
    return std::string(titleField(field).prompt);
}

// The listing of the sample's confirmed values for fields first to last, then two empty rows.
std::vector<std::string> listing(int first, int last) {
    std::vector<std::string> rows;
    for (int k = first; k <= last; ++k) {
        for (auto& row : listingRows(k, expectedWorkingLines().at(k - 1))) rows.push_back(row);
    }
    rows.insert(rows.end(), {"", ""});
    return rows;
}

// Rows padded with empty ones to the height of the window.
std::vector<std::string> fullScreen(std::vector<std::string> rows) {
    rows.resize(kRows);
    return rows;
}

// The row (from 1) where `lines` stand one below the other, 0 when they do not.
int rowOf(const Snapshot& shot, const std::vector<std::string>& lines) {
    for (std::size_t top = 0; top + lines.size() <= shot.rows.size(); ++top) {
        if (std::equal(lines.begin(), lines.end(), shot.rows.begin() + top)) {
            return static_cast<int>(top) + 1;
        }
    }
    return 0;
}

// The lines stand one below the other and the cursor waits at the start of the row after them.
bool endsAtCursor(const Snapshot& shot, const std::vector<std::string>& lines) {
    const int top = rowOf(shot, lines);
    return top != 0 && top + static_cast<int>(lines.size()) == shot.cursorRow &&
           shot.cursorColumn == 1;
}

// The files the run left, without the harness's hidden ones.
std::set<std::string> visibleFilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.front() != '.') names.insert(name);  // the harness keeps its own files hidden
    }
    return names;
}

// The start of the line on stderr of a run that ended before its EDI file: the terminal's 80
// columns wrap the rest.
const std::string kEndedEarlyStart =
    "vhfedi: ended before the EDI file was written; wrote sample.log, sample.asc,";

const std::set<std::string> kConvertedFiles = {"sample.dat", "sample.log", "sample.asc",
                                               "sample.abc"};

std::set<std::string> withFiles(std::set<std::string> names,
                                std::initializer_list<const char*> more) {
    names.insert(more.begin(), more.end());
    return names;
}

class WholeRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        fs::copy_file(kSourceDir / "examples" / "sample.dat", folder_.path() / "sample.dat");
        session_.emplace(folder_.path());
        session().start("'" + std::string(VHFEDI_BINARY) + "'");
    }
    void TearDown() override {
        if (session_) session_->kill();
    }

    TmuxSession& session() { return *session_; }

    // Sends the bytes as the keyboard gives them: CR as Enter, 27 as Escape, the rest as text.
    void type(const std::string& bytes) {
        std::string text;
        const auto flush = [&] {
            if (!text.empty()) session().sendLiteral(text);
            text.clear();
        };
        for (char c : bytes) {
            if (c == '\r' || c == '\x1b') {
                flush();
                session().sendKeys({c == '\r' ? "Enter" : "Escape"});
            } else {
                text += c;
            }
        }
        flush();
    }

    // Waits until the screen meets the condition; the failure shows the last screen seen.
    ::testing::AssertionResult waitForScreen(const std::string& what,
                                             const std::function<bool(const Snapshot&)>& condition,
                                             Snapshot* seen = nullptr) {
        Snapshot shot;
        const bool met = waitUntil([&] {
            shot = session().snapshot();
            return condition(shot);
        });
        if (seen != nullptr) *seen = shot;
        if (met) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "waiting for " << what << "; the screen:\n"
                                             << shot.text();
    }
    // A prompted line: the cursor right behind "? " on a row that reads `text` and "?".
    ::testing::AssertionResult waitForPrompt(const std::string& text, Snapshot* seen = nullptr) {
        const std::string row = text + "?";
        return waitForScreen(
            "the prompt \"" + row + "\"",
            [&](const Snapshot& shot) {
                return shot.row(shot.cursorRow) == row &&
                       shot.cursorColumn == static_cast<int>(row.size()) + 2;
            },
            seen);
    }
    // A text printed as a line: the cursor at the start of the empty row below it.
    ::testing::AssertionResult waitForLine(const std::string& text, Snapshot* seen = nullptr) {
        return waitForScreen(
            "the line \"" + text + "\" above the cursor",
            [&](const Snapshot& shot) {
                return shot.row(shot.cursorRow - 1) == text && shot.cursorColumn == 1 &&
                       shot.row(shot.cursorRow).empty();
            },
            seen);
    }
    ::testing::AssertionResult waitForFieldPrompt(int field, Snapshot* seen = nullptr) {
        return waitForPrompt(field == 10 ? std::string() : promptOf(field), seen);
    }

    // The four questions of the start dialogue, each on a fresh screen under the banner, at row
    // 10, column 5.
    void answerStartDialogue(bool inspect) {
        const SampleKeys& keys = sampleKeys();
        struct Question {
            std::string row;
            bool typedLine;  // a prompted line, else a key answered without echo
            std::string answer;
        };
        const Question questions[] = {
            {"    NAZEV SOUBORU", true, keys.baseName},
            {"    VLASTNI LOKATOR", true, keys.locator},
            {"    KONTROLOVAT VZDALENOSTI? (Ano/Ne)", false, keys.distancesAnswer},
            {"    ZPRACOVAT DUPE-LOG? (Ano/Ne)", false, keys.dupesAnswer},
        };
        for (const Question& question : questions) {
            Snapshot shot;
            if (question.typedLine) {
                ASSERT_TRUE(waitForPrompt(question.row, &shot));
            } else {
                ASSERT_TRUE(waitForLine(question.row, &shot));
            }
            if (inspect) {
                std::vector<std::string> rows = {kBanner, kVersion};
                rows.resize(9);
                rows.push_back(question.typedLine ? question.row + "?" : question.row);
                EXPECT_EQ(shot.rows, fullScreen(rows));
                EXPECT_EQ(shot.cursorRow, question.typedLine ? 10 : 11);
            }
            type(question.typedLine ? question.answer + "\r" : question.answer);
        }
    }

    // Types the value of the field at its prompt; the confirmation question is then on screen.
    // An offered value goes to the confirmation at once: the listing ends with it.
    void typeValue(int field, Snapshot* seen = nullptr) {
        if (isOffered(field)) {
            const std::string last =
                listingRows(field, expectedWorkingLines().at(field - 1)).back();
            ASSERT_TRUE(waitForScreen(
                "the offered value of field " + std::to_string(field),
                [&](const Snapshot& shot) {
                    return shot.row(shot.cursorRow - 1) == kConfirmQuestion &&
                           shot.row(shot.cursorRow - 4) == last && shot.cursorColumn == 1;
                },
                seen));
            return;
        }
        ASSERT_TRUE(waitForFieldPrompt(field));
        type(sampleKeys().values.at(field - 1) + "\r");
        ASSERT_TRUE(waitForLine(kConfirmQuestion, seen));
    }
    void confirmFields(int first, int last) {
        for (int field = first; field <= last; ++field) {
            ASSERT_NO_FATAL_FAILURE(typeValue(field));
            type("A");
        }
    }
    // The start dialogue and the 48 values: the remarks editor waits for the first key.
    void reachRemarks() {
        ASSERT_NO_FATAL_FAILURE(answerStartDialogue(false));
        ASSERT_NO_FATAL_FAILURE(confirmFields(1, kTitleValueCount));
        ASSERT_TRUE(waitForLine(promptOf(49)));
    }
    // Types the remark line and asks for it to be written: the line, the empty row that Enter
    // leaves, the question.
    void typeRemark() {
        const std::string& remark = sampleKeys().remark;
        type(remark);
        ASSERT_TRUE(waitForScreen("the remark typed", [&](const Snapshot& s) {
            return s.row(s.cursorRow) == remark &&
                   s.cursorColumn == static_cast<int>(remark.size()) + 1;
        }));
        type("\r");
        Snapshot shot;
        ASSERT_TRUE(waitForLine(kWriteQuestion, &shot));
        EXPECT_EQ(shot.row(shot.cursorRow - 2), "");
        EXPECT_EQ(shot.row(shot.cursorRow - 3), remark);
    }
    // Types the remark line and writes it: the question and the row above it are cleared and
    // the next line starts below the remark.
    void writeRemark() {
        ASSERT_NO_FATAL_FAILURE(typeRemark());
        type(sampleKeys().remarkAnswer);
        ASSERT_TRUE(waitForScreen("the question cleared", [&](const Snapshot& s) {
            return s.row(s.cursorRow - 1) == sampleKeys().remark && s.row(s.cursorRow).empty() &&
                   s.row(s.cursorRow + 1).empty() && s.cursorColumn == 1;
        }));
    }

    std::string file(const std::string& name) const { return readFile(folder_.path() / name); }
    std::string expected(const std::string& name) const { return readFile(kSampleExpected / name); }

    // The conversion's three files, as in every run that got past the conversion.
    void expectConvertedFiles() const {
        EXPECT_EQ(file("sample.log"), expected("expected.log"));
        EXPECT_EQ(file("sample.asc"), expected("expected.asc"));
        EXPECT_EQ(file("sample.abc"), expected("expected.abc"));
    }

    // After the program: the shell's settings as they were, the normal screen, a visible cursor.
    void expectTerminalRestored() {
        EXPECT_EQ(session().sttyAfter(), session().sttyBefore());
        EXPECT_FALSE(session().alternateScreen());
        EXPECT_TRUE(session().cursorVisible());
    }

    // Once the program has given the terminal back, its last screen stays on the terminal's
    // own screen: these lines, one below the other.
    ::testing::AssertionResult leftOnScreen(const std::vector<std::string>& lines) {
        return waitForScreen("the last screen of the run",
                             [&](const Snapshot& s) { return rowOf(s, lines) != 0; });
    }

    TempDir folder_;
    std::optional<TmuxSession> session_;
};

TEST_F(WholeRunTest, SampleTypedKeyByKeyWritesTheFiveFiles) {
    const SampleKeys& keys = sampleKeys();
    ASSERT_NO_FATAL_FAILURE(answerStartDialogue(true));
    EXPECT_TRUE(session().alternateScreen());

    // The title page starts on a cleared screen: no working file yet, so no edit question.
    Snapshot shot;
    ASSERT_TRUE(waitForFieldPrompt(1, &shot));
    EXPECT_EQ(shot.rows, fullScreen({kMissingFile, "[REG1TEST;1]", promptOf(1) + "?"}));
    ASSERT_NO_FATAL_FAILURE(confirmFields(1, 3));

    // Field 4 is upper-cased; the listing shows every field so far with its value in column 45.
    ASSERT_NO_FATAL_FAILURE(typeValue(4, &shot));
    EXPECT_EQ(keys.values[3], "ok1abc/p");
    std::vector<std::string> rows = listing(1, 4);
    rows.push_back(kConfirmQuestion);
    EXPECT_EQ(shot.rows, fullScreen(rows));
    EXPECT_EQ(shot.row(4), "SOUTEZNI ZNACKA STANICE :                   OK1ABC/P");
    EXPECT_EQ(std::make_pair(shot.cursorRow, shot.cursorColumn), std::make_pair(8, 1));
    type("A");
    // Field 5 offers the own locator of the start dialogue: it waits for a key at once.
    ASSERT_NO_FATAL_FAILURE(typeValue(5, &shot));
    rows = listing(1, 5);
    rows.push_back(kConfirmQuestion);
    EXPECT_EQ(shot.rows, fullScreen(rows));
    EXPECT_EQ(shot.row(5), "SOUTEZNI WW LOKATOR  :                      JO70EC");
    EXPECT_EQ(file("reg1test.dat"), workingFilePrefix(4));
    type("A");

    ASSERT_NO_FATAL_FAILURE(confirmFields(6, 9));
    // Field 10 offers the band of the log's first QSO in the band table's words.
    ASSERT_NO_FATAL_FAILURE(typeValue(10, &shot));
    rows = listing(1, 10);
    rows.push_back(kConfirmQuestion);
    EXPECT_EQ(shot.rows, fullScreen(rows));
    EXPECT_EQ(shot.row(10), "PASMO (dle tabulky, cely udaj) :            144 MHz");
    type("A");
    ASSERT_NO_FATAL_FAILURE(confirmFields(11, 19));

    // From field 16 on the listing holds the last 16 fields; long prompts push their values down.
    ASSERT_NO_FATAL_FAILURE(typeValue(20, &shot));
    rows = listing(5, 20);
    rows.push_back(kConfirmQuestion);
    EXPECT_EQ(shot.rows, fullScreen(rows));
    type("A");
    ASSERT_NO_FATAL_FAILURE(confirmFields(21, kTitleValueCount));

    // Field 49 leads into the remarks: the prompt, then typing starts on the row below; the
    // marker line follows the 48 values.
    ASSERT_TRUE(waitForLine(promptOf(49), &shot));
    rows = listing(33, kTitleValueCount);
    rows.push_back(promptOf(49));
    EXPECT_EQ(shot.rows, fullScreen(rows));
    EXPECT_EQ(file("reg1test.dat"), workingFilePrefix(kTitleValueCount + 1));
    ASSERT_NO_FATAL_FAILURE(writeRemark());
    EXPECT_EQ(file("reg1test.dat"), expected("expected.reg1test.dat"));
    type("\r\r");

    // The closing messages follow the remark; the run then ends on its own.
    EXPECT_EQ(session().waitForExit(), 0);
    EXPECT_TRUE(leftOnScreen({keys.remark, "", kRemarksDone, kHeaderDone, kRecordsDone}));
    expectTerminalRestored();
    // Below the last screen, stderr tells what the run wrote.
    EXPECT_TRUE(session().waitFor("vhfedi: wrote " + testing::kSampleEdiFile +
                                  " (62 QSOs, 11076 points), sample.log,"))
        << session().capture();

    EXPECT_EQ(visibleFilesIn(folder_.path()),
              withFiles(kConvertedFiles, {"reg1test.dat", "OK1ABC.edi"}));
    expectConvertedFiles();
    EXPECT_EQ(file("reg1test.dat"), expected("expected.reg1test.dat"));
    EXPECT_EQ(file("OK1ABC.edi"), expected("expected.edi"));
}

TEST_F(WholeRunTest, EscapeAtTheConfirmationKeepsTheConfirmedLines) {
    ASSERT_NO_FATAL_FAILURE(answerStartDialogue(false));
    ASSERT_NO_FATAL_FAILURE(confirmFields(1, 6));
    ASSERT_NO_FATAL_FAILURE(typeValue(7));
    type("\x1b");
    EXPECT_EQ(session().waitForExit(), 4);
    expectTerminalRestored();
    EXPECT_TRUE(session().waitFor(kEndedEarlyStart)) << session().capture();
    EXPECT_EQ(visibleFilesIn(folder_.path()), withFiles(kConvertedFiles, {"reg1test.dat"}));
    EXPECT_EQ(file("reg1test.dat"), workingFilePrefix(6));
    expectConvertedFiles();
}

// Where a signal finds the tool, and what the working file holds by then.
enum class WaitPoint {
    FieldPrompt,     // field 6 asked, fields 1 to 5 confirmed
    Confirmation,    // field 6 typed, awaiting its confirmation
    RemarkTyping,    // the remark written, a second line half typed
    RemarkQuestion,  // the remark typed, awaiting the write question's answer
};

struct SignalCase {
    const char* name;
    int signal;
    WaitPoint point;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

class WholeRunSignalTest : public WholeRunTest, public ::testing::WithParamInterface<SignalCase> {
protected:
    // Brings the tool to the wait point; `lines` is how many lines the working file holds there.
    void reach(WaitPoint point, std::size_t& lines) {
        if (point == WaitPoint::FieldPrompt || point == WaitPoint::Confirmation) {
            ASSERT_NO_FATAL_FAILURE(answerStartDialogue(false));
            ASSERT_NO_FATAL_FAILURE(confirmFields(1, 5));
            lines = 5;
            if (point == WaitPoint::FieldPrompt) {
                ASSERT_TRUE(waitForFieldPrompt(6));
            } else {
                ASSERT_NO_FATAL_FAILURE(typeValue(6));
            }
            return;
        }
        ASSERT_NO_FATAL_FAILURE(reachRemarks());
        lines = kTitleValueCount + 1;  // the values and the marker
        if (point == WaitPoint::RemarkQuestion) {
            ASSERT_NO_FATAL_FAILURE(typeRemark());
            return;
        }
        ASSERT_NO_FATAL_FAILURE(writeRemark());
        lines += 1;
        type("abc");
        ASSERT_TRUE(waitForScreen("a second line typed",
                                  [](const Snapshot& s) { return s.row(s.cursorRow) == "abc"; }));
    }
};

TEST_P(WholeRunSignalTest, EndsWithTheSignalKeepingTheConfirmedValues) {
    const SignalCase& c = GetParam();
    std::size_t lines = 0;
    ASSERT_NO_FATAL_FAILURE(reach(c.point, lines));
    const std::string workingFile = workingFilePrefix(lines);
    // Every confirmed line is on the disk while the tool waits.
    EXPECT_EQ(file("reg1test.dat"), workingFile);
    const pid_t program = session().programPid();
    ASSERT_GT(program, 0);
    ASSERT_EQ(::kill(program, c.signal), 0);

    EXPECT_EQ(session().waitForExit(), 128 + c.signal);
    expectTerminalRestored();
    // The reason goes to stderr once the shell's screen is back.
    EXPECT_TRUE(session().waitFor("vhfedi: interrupted by a signal")) << session().capture();
    EXPECT_TRUE(session().waitFor(kEndedEarlyStart)) << session().capture();
    EXPECT_EQ(file("reg1test.dat"), workingFile);
    EXPECT_EQ(visibleFilesIn(folder_.path()), withFiles(kConvertedFiles, {"reg1test.dat"}));
    expectConvertedFiles();
}

INSTANTIATE_TEST_SUITE_P(
    WholeRun, WholeRunSignalTest,
    ::testing::Values(SignalCase{"InterruptAtConfirmation", SIGINT, WaitPoint::Confirmation},
                      SignalCase{"TerminateAtFieldPrompt", SIGTERM, WaitPoint::FieldPrompt},
                      SignalCase{"HangUpAtConfirmation", SIGHUP, WaitPoint::Confirmation},
                      SignalCase{"InterruptWhileTypingRemarks", SIGINT, WaitPoint::RemarkTyping},
                      SignalCase{"TerminateAtWriteQuestion", SIGTERM, WaitPoint::RemarkQuestion},
                      SignalCase{"HangUpWhileTypingRemarks", SIGHUP, WaitPoint::RemarkTyping}),
    [](const auto& info) { return std::string(info.param.name); });

// The exchange file removed while the remarks are typed: the records stage reports it and waits
// for a key before each new attempt.
struct MissingExchangeCase {
    const char* name;
    bool restore;  // the file put back before the second key, else Escape gives up
};

void PrintTo(const MissingExchangeCase& c, std::ostream* out) {
    *out << c.name;
}

class WholeRunMissingExchangeTest : public WholeRunTest,
                                    public ::testing::WithParamInterface<MissingExchangeCase> {};

TEST_P(WholeRunMissingExchangeTest, ReportsAndWaitsForAKey) {
    ASSERT_NO_FATAL_FAILURE(reachRemarks());
    const std::string exchange = file("sample.asc");
    fs::remove(folder_.path() / "sample.asc");
    ASSERT_NO_FATAL_FAILURE(writeRemark());
    type("\r\r");

    std::vector<std::string> shown = {sampleKeys().remark, "", kRemarksDone, kHeaderDone,
                                      kMissingFile};
    ASSERT_TRUE(waitForScreen("the missing file reported",
                              [&](const Snapshot& s) { return endsAtCursor(s, shown); }));
    // A key without the file back: the same message once more, and the wait again.
    type("x");
    shown.push_back(kMissingFile);
    ASSERT_TRUE(waitForScreen("the second report",
                              [&](const Snapshot& s) { return endsAtCursor(s, shown); }));
    EXPECT_FALSE(session().exitStatus().has_value());

    const std::string edi = expected("expected.edi");
    const auto records = edi.find("[QSORecords;");
    ASSERT_NE(records, std::string::npos);
    if (GetParam().restore) {
        writeFile(folder_.path() / "sample.asc", exchange);
        type("\r");
        EXPECT_EQ(session().waitForExit(), 0);
        shown.push_back(kRecordsDone);
        EXPECT_EQ(file("OK1ABC.edi"), edi);
    } else {
        type("\x1b");
        EXPECT_EQ(session().waitForExit(), 1);
        shown.push_back(kGeneralError);
        // No EDI file, and none begun beside it.
        EXPECT_FALSE(fs::exists(folder_.path() / "OK1ABC.edi"));
        EXPECT_FALSE(fs::exists(folder_.path() / "OK1ABC.edi.tmp"));
        // The reason goes to stderr once the shell's screen is back.
        EXPECT_TRUE(session().waitFor("vhfedi: sample.asc: No such file or directory"))
            << session().capture();
        EXPECT_TRUE(session().waitFor(
            "vhfedi: OK1ABC.edi was not written: sample.asc: No such file or directory"))
            << session().capture();
    }
    EXPECT_TRUE(leftOnScreen(shown));
    expectTerminalRestored();
    EXPECT_EQ(file("reg1test.dat"), expected("expected.reg1test.dat"));
}

INSTANTIATE_TEST_SUITE_P(WholeRun, WholeRunMissingExchangeTest,
                         ::testing::Values(MissingExchangeCase{"PutBack", true},
                                           MissingExchangeCase{"GivenUp", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WholeRunTest, WorkingFileRemovedDuringTheRemarksEndsWithoutAnEdiFile) {
    ASSERT_NO_FATAL_FAILURE(reachRemarks());
    fs::remove(folder_.path() / "reg1test.dat");
    ASSERT_NO_FATAL_FAILURE(writeRemark());
    type("\r\r");

    EXPECT_EQ(session().waitForExit(), 1);
    EXPECT_TRUE(leftOnScreen({sampleKeys().remark, "", kRemarksDone, kGeneralError}));
    expectTerminalRestored();
    EXPECT_TRUE(session().waitFor("vhfedi: reg1test.dat: No such file or directory"))
        << session().capture();
    EXPECT_EQ(visibleFilesIn(folder_.path()), kConvertedFiles);
    expectConvertedFiles();
}

}  // namespace
}  // namespace vhfedi::testing
