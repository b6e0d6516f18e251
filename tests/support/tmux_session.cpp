// Running a program in a tmux server of its own, and reading its pane back.
#include "support/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "support/files.h"

// Drives a terminal program inside a private tmux server, reached through a socket of its own, and
// looks at it from outside. start writes a shell wrapper that runs the command and leaves its exit
// status and terminal settings in files under control_, which exitStatus and the stty readers pick
// up later. Keys and screen captures go through tmux, which throws on failure, and that in turn
// uses run to spawn one client process and collect its output. start must come before anything
// that addresses the session, and kill ends the server.
extern char** environ;

namespace vhfedi::testing {

namespace {

constexpr const char* kSession = "vhfedi";

// Makes a path one shell word. Inside single quotes only the quote itself is special, so it closes
// the quoting, adds an escaped quote and reopens: it's becomes 'it'\''s'.
std::string quoted(const std::filesystem::path& path) {
    std::string text = "'";
    for (char c : path.string()) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

}  // namespace

// The condition is tested before the clock, so it runs at least once even with a zero timeout.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
}

std::vector<std::string> processStat(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself hold blanks or parentheses, so the
    // split starts after the last ")". Index 0 is therefore the process state and index 1 the
    // parent's pid.
    const auto close = text.rfind(')');
    std::vector<std::string> fields;
    if (close == std::string::npos) return fields;
    std::istringstream rest(text.substr(close + 1));
    for (std::string field; rest >> field;) fields.push_back(field);
    return fields;
}

long processCpuMs(pid_t pid) {
    const auto fields = processStat(pid);
    if (fields.size() < 13) return -1;
    // User and system time are fields 14 and 15 of the stat line; the first two are cut off and
    // counting starts at 0, hence 11 and 12. At 100 ticks a second, 25 ticks give 250 ms.
    const long ticks = std::stol(fields[11]) + std::stol(fields[12]);
    return ticks * 1000 / ::sysconf(_SC_CLK_TCK);
}

bool TmuxSession::available() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && ::access((folder + "/tmux").c_str(), X_OK) == 0) return true;
    }
    return false;
}

TmuxSession::TmuxSession(std::filesystem::path folder)
    : folder_(std::move(folder)), control_(folder_ / ".tmux") {
    std::filesystem::create_directories(control_);
}

void TmuxSession::start(const std::string& command, int columns, int rows,
                        const std::string& prelude) {
    writeFile(control_ / "tmux.conf",
              "set -g status off\n"
              "set -g default-shell /bin/sh\n"
              "set -g remain-on-exit on\n");
    // A trap keeps the wrapper alive when Ctrl+C interrupts the foreground program; the shell
    // stays afterwards (sleep) so that the terminal can still be looked at.
    const std::string status = quoted(control_ / "status");
    // The order matters. The status is saved right after the command, before stty replaces $?. It
    // is written under a .part name and then renamed, so that exitStatus, which may poll at any
    // moment, finds either no file or a complete one. The final exec turns the shell itself into
    // sleep, which keeps the pane alive.
    const std::string lines[] = {
        "trap : INT QUIT",
        prelude,
        "stty -g > " + quoted(control_ / "stty-before"),
        command,
        "status=$?",
        "stty -g > " + quoted(control_ / "stty-after"),
        "echo $status > " + status + ".part",
        "mv " + status + ".part " + status,
        "exec sleep 600",
    };
    std::string script;
    for (const auto& line : lines) script += line + '\n';
    writeFile(control_ / "run.sh", script);
    // Set before the call, so that kill still stops the server if tmux reports a failure after
    // starting it.
    started_ = true;
    // The exec keeps the wrapper as the pane's own process, and programPid relies on that when it
    // looks for children of pane_pid.
    tmux({"-f", (control_ / "tmux.conf").string(), "new-session", "-d", "-s", kSession, "-x",
          std::to_string(columns), "-y", std::to_string(rows), "-c", folder_.string(),
          "exec /bin/sh " + quoted(control_ / "run.sh")});
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) const {
    // Without -l, tmux reads names such as Enter or C-c as keys; sendLiteral is for text that must
    // arrive character by character.
    std::vector<std::string> args = {"send-keys", "-t", kSession};
    args.insert(args.end(), keys.begin(), keys.end());
    tmux(args);
}

void TmuxSession::sendLiteral(const std::string& text) const {
    // The "--" lets the text begin with a dash without being taken for an option.
    tmux({"send-keys", "-t", kSession, "-l", "--", text});
}

void TmuxSession::resize(int columns, int rows) const {
    tmux({"resize-window", "-t", kSession, "-x", std::to_string(columns), "-y",
          std::to_string(rows)});
}

std::vector<std::string> TmuxSession::rows(bool withAttributes) const {
    std::istringstream text(capture(withAttributes));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

std::string TmuxSession::Snapshot::row(int n) const {
    return n >= 1 && n <= static_cast<int>(rows.size()) ? rows[n - 1] : std::string();
}

std::string TmuxSession::Snapshot::text() const {
    std::string all;
    for (const auto& line : rows) all += line + '\n';
    return all + "cursor at row " + std::to_string(cursorRow) + ", column " +
           std::to_string(cursorColumn) + '\n';
}

TmuxSession::Snapshot TmuxSession::snapshot() const {
    // Both commands go to the server in one call, joined by ";", so the cursor and the screen are
    // taken together and not in two client runs with the program drawing in between. The first
    // output line is the cursor, the rest the rows.
    std::istringstream text(
        tmux({"display-message", "-p", "-t", kSession, "#{cursor_y} #{cursor_x}", ";",
              "capture-pane", "-p", "-t", kSession}));
    Snapshot shot;
    std::string line;
    std::getline(text, line);
    std::istringstream at(line);
    at >> shot.cursorRow >> shot.cursorColumn;
    // tmux counts from 0 and rows here count from 1, so "4 0" becomes row 5, column 1.
    ++shot.cursorRow;
    ++shot.cursorColumn;
    while (std::getline(text, line)) shot.rows.push_back(line);
    return shot;
}

std::string TmuxSession::capture(bool withAttributes) const {
    std::vector<std::string> args = {"capture-pane", "-p", "-t", kSession};
    // With -e the captured text also carries the escape sequences for colours and attributes, so
    // plain text searches should leave it off.
    if (withAttributes) args.push_back("-e");
    return tmux(args);
}

std::string TmuxSession::row(int n, bool withAttributes) const {
    const auto lines = rows(withAttributes);
    return n >= 1 && n <= static_cast<int>(lines.size()) ? lines[n - 1] : std::string();
}

std::string TmuxSession::format(const std::string& text) const {
    std::string value = tmux({"display-message", "-p", "-t", kSession, text});
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

std::pair<int, int> TmuxSession::cursor() const {
    const std::string at = format("#{cursor_y} #{cursor_x}");
    std::istringstream in(at);
    int y = -1, x = -1;
    in >> y >> x;
    return {y + 1, x + 1};
}

bool TmuxSession::waitFor(const std::string& text, std::chrono::milliseconds timeout) const {
    return waitUntil(
        [&] {
            // Each try captures the screen anew and looks at one row at a time, so a text that
            // wraps onto a second row is not found.
            for (const auto& line : rows()) {
                if (line.find(text) != std::string::npos) return true;
            }
            return false;
        },
        timeout);
}

std::optional<int> TmuxSession::exitStatus() const {
    const auto file = control_ / "status";
    if (!std::filesystem::exists(file)) return std::nullopt;
    return std::stoi(readFile(file));
}

std::optional<int> TmuxSession::waitForExit(std::chrono::milliseconds timeout) const {
    // The wait's own result is dropped: the status is read once more, and it is empty if the time
    // ran out.
    waitUntil([&] { return exitStatus().has_value(); }, timeout);
    return exitStatus();
}

pid_t TmuxSession::programPid() const {
    const pid_t shell = std::stoi(format("#{pane_pid}"));
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto fields = processStat(std::stoi(name));
        // A process can end between the listing and this read; its fields are then empty and the
        // size check skips it. The first child of the wrapper shell is taken, and -1 means that it
        // has none.
        if (fields.size() > 1 && std::stoi(fields[1]) == shell) return std::stoi(name);
    }
    return -1;
}

std::string TmuxSession::sttyBefore() const {
    return readFile(control_ / "stty-before");
}

std::string TmuxSession::sttyAfter() const {
    return readFile(control_ / "stty-after");
}

std::string TmuxSession::sttyNow() const {
    // The pane's terminal is asked from outside, so its settings can be read while the program is
    // still running in it.
    return run({"stty", "-g", "-F", format("#{pane_tty}")}).second;
}

void TmuxSession::kill() {
    if (!started_) return;
    // Cleared first, so a second call does nothing. run is used directly because tmux would throw
    // on a non-zero status.
    started_ = false;
    run({"tmux", "-S", socket().string(), "kill-server"});
}

std::string TmuxSession::tmux(std::vector<std::string> args) const {
    // The socket option must precede the tmux command, so it goes in front of whatever the caller
    // passed.
    args.insert(args.begin(), {"tmux", "-S", socket().string()});
    auto [status, output] = run(args);
    if (status != 0) {
        std::string command;
        for (const auto& arg : args) command += arg + ' ';
        throw std::runtime_error(command + "failed: " + output);
    }
    return output;
}

std::pair<int, std::string> TmuxSession::run(const std::vector<std::string>& args) const {
    const auto outputFile = control_ / ("output-" + std::to_string(++runs_));
    std::vector<char*> argv;
    // These pointers refer to the strings in args, which must stay unchanged until the spawn is
    // done.
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // The tests may run inside tmux themselves: this server is not a nested client of that.
    std::vector<char*> envp;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        if (variable.starts_with("TMUX=") || variable.starts_with("TMUX_PANE=")) continue;
        envp.push_back(*entry);
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The output goes to a file: the tmux server may keep an inherited pipe open for ever.
    ::posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int error = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number instead of setting errno.
    if (error != 0) throw std::runtime_error("cannot run " + args[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Read only after the client has been reaped, when its output is complete.
    std::string output = readFile(outputFile);
    std::filesystem::remove(outputFile);
    // A client that died of a signal gives -1, which tmux treats as a failure.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace vhfedi::testing
