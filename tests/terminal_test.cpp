// The terminal console in a real terminal: the probe program run under tmux, driven by keys and
// read back from the pane; the terminal's settings compared before and after every way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>
#include <thread>

#include "support/files.h"
#include "support/tmux_session.h"

namespace vhfedi::testing {
namespace {

constexpr const char* kPrompt = "    NAZEV SOUBORU?";

class TerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        session_.emplace(folder_.path());
    }
    void TearDown() override {
        if (session_) session_->kill();
    }

    TmuxSession& session() { return *session_; }

    void startProbe(int columns = 80, int rows = 25, const std::string& prelude = {}) {
        session().start(quoted(VHFEDI_TERMINAL_PROBE), columns, rows, prelude);
    }
    // Starts the probe and waits for its prompt.
    [[nodiscard]] bool startAtPrompt(const std::string& prelude = {}) {
        startProbe(80, 25, prelude);
        return session().waitFor(kPrompt);
    }
    bool cursorReaches(int row, int column) {
        return waitUntil([&] { return session().cursor() == std::make_pair(row, column); });
    }

    std::vector<std::string> keyLog() const {
        if (!std::filesystem::exists("probe-keys.txt")) return {};
        std::istringstream text(readFile("probe-keys.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }
    bool waitForKeys(std::size_t count) const {
        return waitUntil([&] { return keyLog().size() >= count; });
    }

    // After the program: the shell's settings as they were, the normal screen, a visible cursor.
    void expectTerminalRestored() {
        EXPECT_EQ(session().sttyAfter(), session().sttyBefore());
        EXPECT_FALSE(session().alternateScreen());
        EXPECT_TRUE(session().cursorVisible());
    }

    std::string screenText() const { return session_->capture(); }

    static std::string quoted(const std::string& text) { return "'" + text + "'"; }

    TempDir folder_;
    std::optional<TmuxSession> session_;
};

TEST_F(TerminalTest, BannerPromptEchoAndEscape) {
    ASSERT_TRUE(startAtPrompt()) << screenText();
    EXPECT_EQ(session().row(1), "VHFEDI TERMINAL PROBE");
    // Code 0 as a blank; control and 8-bit bytes as reverse-video question marks.
    EXPECT_EQ(session().row(2), "ZNAKY A B??????Z");
    EXPECT_NE(session().row(2, true).find("B\x1b[7m??????"), std::string::npos)
        << session().row(2, true);
    EXPECT_EQ(session().row(10), kPrompt);
    EXPECT_TRUE(cursorReaches(10, 20));
    EXPECT_TRUE(session().alternateScreen());
    EXPECT_TRUE(session().cursorVisible());

    session().sendLiteral("abx");
    session().sendKeys({"BSpace", "c"});
    ASSERT_TRUE(session().waitFor("SOUBORU? abc")) << screenText();
    EXPECT_TRUE(cursorReaches(10, 23));
    session().sendKeys({"Enter"});
    ASSERT_TRUE(cursorReaches(11, 1));
    EXPECT_EQ(session().row(10), std::string(kPrompt) + " abc");
    EXPECT_FALSE(session().bellRang());

    session().sendKeys({"Escape"});
    EXPECT_EQ(session().waitForExit(), 0);
    EXPECT_EQ(readFile("probe-line.txt"), "abc");
    EXPECT_EQ(keyLog(), std::vector<std::string>{"27"});
    expectTerminalRestored();
}

// What the program printed after its last key wait was never drawn: the terminal's own screen
// gets the last screen once it is back, control and 8-bit bytes as plain question marks.
TEST_F(TerminalTest, LastScreenStaysOnTheTerminalsOwnScreen) {
    ASSERT_TRUE(startAtPrompt()) << screenText();
    session().sendLiteral("abc");
    session().sendKeys({"Enter", "Escape"});
    EXPECT_EQ(session().waitForExit(), 0);
    expectTerminalRestored();
    std::vector<std::string> expected = {"VHFEDI TERMINAL PROBE", "ZNAKY A B??????Z"};
    expected.resize(9);
    expected.insert(expected.end(), {std::string(kPrompt) + " abc", "KLAVESA 27"});
    EXPECT_TRUE(waitUntil([&] {
        auto rows = session().rows();
        rows.resize(expected.size());
        return rows == expected;
    })) << screenText();
    EXPECT_EQ(session().row(2, true), "ZNAKY A B??????Z");
    EXPECT_FALSE(session().bellRang());
}

TEST_F(TerminalTest, KeysGiveTheirCodes) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"Up", "0 72"},   {"Down", "0 80"},  {"Left", "0 75"},  {"Right", "0 77"}, {"Home", "0 71"},
        {"End", "0 79"},  {"PPage", "0 73"}, {"NPage", "0 81"}, {"IC", "0 82"},    {"DC", "0 83"},
        {"F1", "0 59"},   {"F2", "0 60"},    {"F3", "0 61"},    {"F4", "0 62"},    {"F5", "0 63"},
        {"F6", "0 64"},   {"F7", "0 65"},    {"F8", "0 66"},    {"F9", "0 67"},    {"F10", "0 68"},
        {"F11", "0 133"}, {"F12", "0 134"},  {"C-Up", "0 72"},  {"BTab", "0 15"},  {"Enter", "13"},
        {"C-j", "10"},    {"BSpace", "8"},   {"C-h", "127"},    {"Tab", "9"},      {"C-\\", "28"},
        {"a", "97"},      {"Z", "90"},
    };
    ASSERT_TRUE(startAtPrompt()) << screenText();
    session().sendKeys({"Enter"});
    std::vector<std::string> names;
    std::vector<std::string> expected;
    for (const auto& [name, codes] : table) {
        names.push_back(name);
        expected.push_back(codes);
    }
    session().sendKeys(names);
    session().sendLiteral("\xc3\xa9");  // UTF-8: one key per byte
    expected.insert(expected.end(), {"195", "169"});
    ASSERT_TRUE(waitForKeys(expected.size())) << screenText();
    EXPECT_EQ(keyLog(), expected);
    // Each key's line has scrolled the screen: rows 1 to 24 hold the last 24 of them.
    ASSERT_TRUE(cursorReaches(25, 1));
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(session().row(row), "KLAVESA " + expected[expected.size() - 25 + row]);
    }

    session().sendKeys({"Escape"});
    EXPECT_EQ(session().waitForExit(), 0);
    EXPECT_EQ(keyLog().back(), "27");
    expectTerminalRestored();
}

TEST_F(TerminalTest, EraseCharacterOfTheTerminalIsBackspace) {
    ASSERT_TRUE(startAtPrompt("stty erase '^H'")) << screenText();
    session().sendKeys({"Enter", "BSpace", "C-h"});
    ASSERT_TRUE(waitForKeys(2)) << screenText();
    EXPECT_EQ(keyLog(), (std::vector<std::string>{"127", "8"}));
    session().sendKeys({"Escape"});
    EXPECT_EQ(session().waitForExit(), 0);
    expectTerminalRestored();
}

TEST_F(TerminalTest, BellAtTheLineLimit) {
    ASSERT_TRUE(startAtPrompt()) << screenText();
    // A full row keeps the cursor on its last cell until the next character wraps.
    session().sendLiteral(std::string(61, 'x'));
    ASSERT_TRUE(cursorReaches(10, 80));
    session().sendLiteral(std::string(255 - 61, 'x'));
    ASSERT_TRUE(cursorReaches(13, 35));
    EXPECT_FALSE(session().bellRang());
    session().sendLiteral("y");
    EXPECT_TRUE(waitUntil([&] { return session().bellRang(); }));
    session().sendKeys({"Enter", "Escape"});
    EXPECT_EQ(session().waitForExit(), 0);
    EXPECT_EQ(readFile("probe-line.txt"), std::string(255, 'x'));
}

TEST_F(TerminalTest, IdleWaitUsesNoCpu) {
    ASSERT_TRUE(startAtPrompt()) << screenText();
    const pid_t probe = session().programPid();
    ASSERT_GT(probe, 0);
    // -1 means /proc could not be read: without both readings the difference proves nothing.
    const long before = processCpuMs(probe);
    ASSERT_GE(before, 0) << "no CPU time in /proc for process " << probe;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long after = processCpuMs(probe);
    ASSERT_GE(after, 0) << "no CPU time in /proc for process " << probe;
    EXPECT_LT(after - before, 50);
    // A lone Escape waits a few milliseconds for the rest of a sequence, then rests as well.
    session().sendKeys({"Enter", "Escape"});
    EXPECT_EQ(session().waitForExit(), 0);
}

struct Refusal {
    const char* name;
    int columns;
    int rows;
    const char* prelude;
    const char* message;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class TerminalRefusalTest : public TerminalTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(TerminalRefusalTest, EndsWithMessageAndStatus) {
    const Refusal& refusal = GetParam();
    startProbe(refusal.columns, refusal.rows, refusal.prelude);
    EXPECT_EQ(session().waitForExit(), 2);
    EXPECT_TRUE(session().waitFor(refusal.message)) << screenText();
    EXPECT_FALSE(std::filesystem::exists("probe-keys.txt"));
    expectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, TerminalRefusalTest,
    ::testing::Values(
        Refusal{"Small", 60, 20, "", "vhfedi: the window has 60 columns and 20 rows;"},
        Refusal{"OneRowShort", 80, 24, "", "the window has 80 columns and 24 rows"},
        Refusal{"OneColumnShort", 79, 30, "", "the window has 79 columns and 30 rows"},
        // The window's own size counts, not the LINES and COLUMNS of the environment.
        Refusal{"EnvironmentClaimsLarger", 60, 20, "LINES=30 COLUMNS=100; export LINES COLUMNS",
                "the window has 60 columns and 20 rows;"},
        Refusal{"Dumb", 80, 25, "TERM=dumb; export TERM", "the terminal cannot place the cursor"},
        Refusal{"Unknown", 80, 25, "TERM=no-such-terminal; export TERM",
                "vhfedi: the terminal type \"no-such-terminal\" is not known"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TerminalTest, LargerWindowUsesTheTopLeftArea) {
    startProbe(100, 30);
    ASSERT_TRUE(session().waitFor(kPrompt)) << screenText();
    EXPECT_EQ(session().row(10), kPrompt);
    EXPECT_TRUE(cursorReaches(10, 20));
    session().sendKeys({"Enter", "Escape"});
    EXPECT_EQ(session().waitForExit(), 0);
    expectTerminalRestored();
}

struct SignalCase {
    const char* name;
    int signal;
    const char* key;  // sent through the terminal when set, else the signal by kill
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

class TerminalSignalTest : public TerminalTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(TerminalSignalTest, RestoresTerminalAndExitsWithTheSignal) {
    const SignalCase& c = GetParam();
    ASSERT_TRUE(startAtPrompt()) << screenText();
    session().sendLiteral("ab");
    ASSERT_TRUE(session().waitFor("SOUBORU? ab"));
    if (c.key != nullptr) {
        session().sendKeys({c.key});
    } else {
        const pid_t probe = session().programPid();
        ASSERT_GT(probe, 0);
        ASSERT_EQ(::kill(probe, c.signal), 0);
    }
    EXPECT_EQ(session().waitForExit(), 128 + c.signal);
    expectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalSignalTest,
                         ::testing::Values(SignalCase{"CtrlC", SIGINT, "C-c"},
                                           SignalCase{"Interrupt", SIGINT, nullptr},
                                           SignalCase{"Terminate", SIGTERM, nullptr},
                                           SignalCase{"HangUp", SIGHUP, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ctrl+Z under a job-control shell, as an operator's shell runs the tool: while the program is
// stopped the shell has its own settings and screen back; fg brings the program's screen back.
TEST_F(TerminalTest, SuspendRestoresAndResumeRedraws) {
    // The settings file appears only once it is complete: the test reads it as soon as it exists.
    session().start("set -m\n" + quoted(VHFEDI_TERMINAL_PROBE) +
                    "\nstty -g > stopped.part\nmv stopped.part stopped.txt\nread line\nfg");
    ASSERT_TRUE(session().waitFor(kPrompt)) << screenText();
    session().sendLiteral("ab");
    ASSERT_TRUE(session().waitFor("SOUBORU? ab"));
    session().sendKeys({"C-z"});
    ASSERT_TRUE(waitUntil([] { return std::filesystem::exists("stopped.txt"); }));
    ASSERT_TRUE(session().waitFor("Stopped")) << screenText();
    EXPECT_EQ(readFile("stopped.txt"), session().sttyBefore());
    EXPECT_FALSE(session().alternateScreen());
    EXPECT_TRUE(session().cursorVisible());

    session().sendKeys({"Enter"});  // the shell's read, then fg
    ASSERT_TRUE(session().waitFor("SOUBORU? ab")) << screenText();
    EXPECT_TRUE(session().alternateScreen());
    EXPECT_EQ(session().row(1), "VHFEDI TERMINAL PROBE");
    session().sendKeys({"c", "Enter", "Escape"});
    EXPECT_EQ(session().waitForExit(), 0);
    EXPECT_EQ(readFile("probe-line.txt"), "abc");
    expectTerminalRestored();
}

TEST_F(TerminalTest, WindowSizeChangeRedraws) {
    ASSERT_TRUE(startAtPrompt()) << screenText();
    session().sendLiteral("ab");
    ASSERT_TRUE(session().waitFor("SOUBORU? ab"));
    // Shrinking cuts the pane's contents off; only a redraw brings them back.
    session().resize(15, 5);
    ASSERT_TRUE(waitUntil([&] { return session().rows().size() == 5; }));
    session().resize(80, 25);
    ASSERT_TRUE(session().waitFor("SOUBORU? ab")) << screenText();
    EXPECT_EQ(session().row(1), "VHFEDI TERMINAL PROBE");
    EXPECT_TRUE(cursorReaches(10, 22));
    session().sendKeys({"c", "Enter", "Escape"});
    EXPECT_EQ(session().waitForExit(), 0);
    EXPECT_EQ(readFile("probe-line.txt"), "abc");
    expectTerminalRestored();
}

}  // namespace
}  // namespace vhfedi::testing
