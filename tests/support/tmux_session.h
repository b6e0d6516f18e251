// Test helper: one program run in a real terminal inside a detached tmux server of its own. Keys
// go in with send-keys, the screen comes out with capture-pane; a wrapper shell records the
// terminal settings before and after the program and its exit status.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vhfedi::testing {

// Waits until the condition holds, looking again every few milliseconds; false at the deadline.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The fields of /proc/<pid>/stat after the command name (state first), empty when it is gone.
std::vector<std::string> processStat(pid_t pid);

// User and system CPU time of a process so far, in milliseconds.
long processCpuMs(pid_t pid);

class TmuxSession {
public:
    // True when a tmux program is on the PATH.
    static bool available();

    // The program will run in `folder`; the helper keeps its own files in folder/.tmux.
    explicit TmuxSession(std::filesystem::path folder);
    ~TmuxSession() { kill(); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Runs the shell command in a window of the given size. `prelude` runs in the same shell
    // before the terminal settings are recorded (stty or TERM changes for the program).
    void start(const std::string& command, int columns = 80, int rows = 25,
               const std::string& prelude = {});

    // Keys by tmux name: "Enter", "Escape", "BSpace", "Up", "F1", "C-c", or plain text.
    void sendKeys(const std::vector<std::string>& keys) const;
    // The characters of the text as they stand, none taken as a key name.
    void sendLiteral(const std::string& text) const;
    void resize(int columns, int rows) const;

    // The visible rows of the pane, trailing blanks removed; with attributes as escape sequences.
    std::vector<std::string> rows(bool withAttributes = false) const;
    // The rows and the cursor taken together by one tmux command, so that they belong to the
    // same moment.
    struct Snapshot {
        std::vector<std::string> rows;  // trailing blanks removed
        int cursorRow = 0;              // from 1
        int cursorColumn = 0;           // from 1
        // Row n (from 1), empty beyond the captured rows.
        std::string row(int n) const;
        std::string text() const;
    };
    Snapshot snapshot() const;

    // The pane as capture-pane prints it: one line per row.
    std::string capture(bool withAttributes = false) const;
    // Row n (from 1) of the pane, empty beyond the captured rows.
    std::string row(int n, bool withAttributes = false) const;
    // A tmux format of the pane (display-message -p), such as "#{cursor_x}".
    std::string format(const std::string& text) const;
    // The cursor's row and column, from 1.
    std::pair<int, int> cursor() const;
    bool cursorVisible() const { return format("#{cursor_flag}") == "1"; }
    bool alternateScreen() const { return format("#{alternate_on}") == "1"; }
    bool bellRang() const { return format("#{window_bell_flag}") == "1"; }

    bool waitFor(const std::string& text,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // The program's exit status, once it has ended.
    std::optional<int> exitStatus() const;
    std::optional<int> waitForExit(
        std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // The program's process: the child of the pane's shell (ask once the program is running).
    pid_t programPid() const;

    // Terminal settings as `stty -g` prints them: before and after the program, and now.
    std::string sttyBefore() const;
    std::string sttyAfter() const;
    std::string sttyNow() const;

    // Ends the server and everything in it.
    void kill();

private:
    std::filesystem::path socket() const { return control_ / "socket"; }
    std::string tmux(std::vector<std::string> args) const;
    // Runs a program without a shell, standard input empty; its exit status and its output.
    std::pair<int, std::string> run(const std::vector<std::string>& args) const;

    std::filesystem::path folder_;
    std::filesystem::path control_;
    bool started_ = false;
    mutable int runs_ = 0;
};

}  // namespace vhfedi::testing
