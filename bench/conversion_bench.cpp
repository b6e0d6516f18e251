// Conversion speed and memory on generated N6TR logs of 10,000 to 1,000,000 QSO lines, with
// the dupe sheet and without, and the growth of the dupe sheet's cost with its length.
//
//   cmake --preset bench && cmake --build --preset bench && build/bench/vhfedi_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "console/scripted_console.h"
#include "conversion/conversion_run.h"
#include "dupes/dupe_sheet.h"
#include "textfiles/channels.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace vhfedi;

// A folder for the generated logs and the files the runs write, removed at the end.
class Workspace {
public:
    Workspace() {
        std::string pattern = (fs::temp_directory_path() / "vhfedi-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
        fs::current_path(path_);
    }
    ~Workspace() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

Workspace& workspace() {
    static Workspace instance;
    return instance;
}

std::string callFor(std::mt19937& random) {
    static const char* prefixes[] = {"OK1", "OK2", "OL",  "DL0", "DK",
                                     "SP6", "OE3", "OM3", "S5",  "9A"};
    std::string call = prefixes[random() % 10];
    for (int i = 0; i < 3; ++i) call.push_back(static_cast<char>('A' + random() % 26));
    if (random() % 8 == 0) call += "/P";
    return call;
}

// An N6TR log of `lines` QSO lines on 144 MHz, with notes and a page header every 50 lines.
// About one QSO in twenty repeats a call worked before.
std::string logFile(int lines) {
    static std::map<int, std::string> made;
    if (auto found = made.find(lines); found != made.end()) return found->second;
    workspace();
    const std::string base = "gen" + std::to_string(lines);
    std::ofstream out(base + ".dat", std::ios::binary);
    std::mt19937 random(lines);
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::vector<std::string> worked;
    out << "144MHZ GENERATED CONTEST  OK1ABC\r\n";
    char line[128];
    for (int i = 1; i <= lines; ++i) {
        if (i % 50 == 1) out << "144MHZ GENERATED CONTEST  OK1ABC\r\n   Band  Date\r\n\r\n";
        if (i % 97 == 0) out << "; note: QRM, rain static\r\n";
        std::string call = !worked.empty() && random() % 20 == 0 ? worked[random() % worked.size()]
                                                                 : callFor(random);
        if (worked.size() < 100000) worked.push_back(call);
        const bool dupe = random() % 200 == 0;
        char locator[7] = {static_cast<char>('I' + random() % 4),
                           static_cast<char>('M' + random() % 3),
                           static_cast<char>('0' + random() % 10),
                           static_cast<char>('0' + random() % 10),
                           static_cast<char>('A' + random() % 24),
                           static_cast<char>('A' + random() % 24),
                           0};
        std::snprintf(line, sizeof line,
                      "  2%s %02d-%s-24 %02d:%02d %4d  %-11s    599  599 %4d  %s   %-6s  %4d\r\n",
                      i % 3 ? "CW " : "SSB", 1 + (i / 1440) % 28, months[(i / 40000) % 12],
                      (i / 60) % 24, i % 60, i % 10000, call.c_str(),
                      static_cast<int>(random() % 2000), locator, dupe ? "*DUPE*" : "",
                      static_cast<int>(random() % 1200));
        out << line;
    }
    made[lines] = base;
    return base;
}

// The files of the previous run go first, so that a run does not pay for truncating them.
void removeOutputs(const std::string& base) {
    for (const char* extension : {".log", ".asc", ".abc"}) fs::remove(base + extension);
}

void convert(const std::string& base, bool dupes) {
    ScriptedConsole console(base + "\rJO70AA\rA" + (dupes ? "A" : "N"));
    Channels channels;
    DupeSheet sheet;
    const StartAnswers answers = runStartDialogue(console);
    const ConversionTotals totals = runConversion(console, channels, answers, sheet);
    benchmark::DoNotOptimize(totals.totalPoints);
}

// The whole stage in this process: dialogue, pages, the three files.
void BM_Conversion(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const bool dupes = state.range(1) != 0;
    const std::string base = logFile(lines);
    for (auto _ : state) {
        state.PauseTiming();
        removeOutputs(base);
        state.ResumeTiming();
        convert(base, dupes);
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Conversion)
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"lines", "dupes"})
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(0.5)  // the first runs of a cold process are not the conversion's speed
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// The built binary through the piped console (transcript to /dev/null): its wall time and its
// peak resident memory. The memory comes from /usr/bin/time, which starts the binary from a
// small process of its own: a child of this large process would inherit its high-water mark.
void BM_BinaryRun(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const bool dupes = state.range(1) != 0;
    const std::string base = logFile(lines);
    // After the conversion the run is ended at the first title page confirmation (Escape).
    const std::string keys = base + "\rJO70AA\rA" + (dupes ? "A" : "N") + "x\r\x1b";
    std::ofstream("keys", std::ios::binary) << keys;
    long peakKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        removeOutputs(base);
        state.ResumeTiming();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "keys", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>("/usr/bin/time"),
                        const_cast<char*>("-f"),
                        const_cast<char*>("%M"),
                        const_cast<char*>("-o"),
                        const_cast<char*>("peak.txt"),
                        const_cast<char*>(VHFEDI_BINARY),
                        nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start vhfedi");
            break;
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        ::waitpid(pid, &status, 0);
        constexpr int kEndedAtTheTitlePage = 4;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != kEndedAtTheTitlePage) {
            state.SkipWithError("vhfedi failed (is /usr/bin/time there?)");
            break;
        }
        // time(1) puts "Command exited with non-zero status 4" before the figure.
        long kb = 0;
        std::ifstream peak("peak.txt");
        for (std::string word; peak >> word;) kb = std::atol(word.c_str());
        peakKb = std::max(peakKb, kb);
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MiB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_BinaryRun)
    ->ArgsProduct({{10'000, 1'000'000}, {0, 1}})
    ->ArgNames({"lines", "dupes"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Iterations(1);

// Entering n QSOs and writing their sheet: the cost grows as n log n.
void BM_DupeSheet(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::mt19937 random(7);
    std::vector<std::string> calls;
    for (std::size_t i = 0; i < n; ++i) {
        std::string call = callFor(random);
        call.resize(11, ' ');
        calls.push_back(call);
    }
    workspace();
    for (auto _ : state) {
        DupeSheet sheet;
        for (const std::string& call : calls) sheet.addQso(call, "123");
        Channels channels;
        sheet.writeSheet(channels, "bench.abc", "BENCH");
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(n));
}
BENCHMARK(BM_DupeSheet)
    ->RangeMultiplier(4)
    ->Range(16'384, 4'194'304)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace

BENCHMARK_MAIN();
