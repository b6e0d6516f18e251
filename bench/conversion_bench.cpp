// Conversion speed and memory on generated N6TR logs of 10,000 to 1,000,000 QSO lines and on
// the same QSOs as ADIF logs, with the dupe sheet and without, and the growth of the dupe sheet's
// cost with its length. The built binary is also set against the copy floor: a plain copy of the
// same log into two files of the sizes of its .log and .asc, with large writes, in the same run.
//
//   cmake --preset bench && cmake --build --preset bench && build/bench/vhfedi_bench
//
// With VHFEDI_BASELINE set to the path of another build of vhfedi (an older commit, say), that
// binary runs on the same logs in the same run, taking turns with ours, and the summary at the
// end shows both. With VHFEDI_BENCH_SMOKE set, every figure runs once on a log of 1,000 lines:
// a check that the benchmark and the binary still run, not a measurement. A run that fails
// (not a slow one) makes the exit status 1.
//
// Measure on one core (taskset -c N), with nothing else running there: the conversion runs on
// one thread, and a shared core makes the figures swing by a third.
//
// Notes on the special paths, from measurements of the whole binary on 10^6 lines without the
// dupe sheet (with it for the dupe entries), one core, the binary with the path against the same
// binary without it, in turns; a figure is how much longer the run takes without the path (the
// ratio of the median wall times). A path stays only while it saves at least a tenth of that
// run, or while the conversion would fall below its floors without it: on 10^6 lines and one
// core, as this benchmark measures them (the files of the run before removed first), 1.8 M
// lines/s without the dupe sheet and 1.5 M with it, and a peak RSS of at most 4.5 MiB without
// it. The build that kept the paths below gave 2.35 M lines/s, 1.74 M and 4.5 MiB (4584 KiB).
// - The stop scan of InputFile (the end of every item), sixteen bytes at a step instead of
//   std::find_if: 6 to 8 % of the wall time, less than a tenth, but kept for the floor: with
//   the items copied out of the buffer and without the scan, a log of 10^6 lines with the dupe
//   sheet took 0.692 s (1.44 M lines/s), with the scan 0.651 s (1.54 M); without the dupe sheet
//   0.553 s (1.81 M) and 0.512 s (1.95 M).
// - The serial rule's short way (a field of blanks around up to four digits takes its digits as
//   they stand instead of being read as a number): 16 %.
// - The distance meter (the formula's cosines and sines kept per sub-square): 11 %.
// - The .log QSO line's fields written one by one at compile time, each width a constant,
//   instead of walking the layout table at run time: 14 %.
// - The QSO's fields in FixedText, copied in steps of their constant widths, instead of
//   std::string: 27 %.
// - The dupe sheet's entries, the call packed in two integers that compare as the call does,
//   instead of the call's characters compared as text: 15 % with the dupe sheet.
// - The ADIF reader, measured on the ADIF log of 10^6 records (floor: 1 M records/s without the
//   dupe sheet, and a peak RSS at most 100 bytes a record above the .dat run's). Its field names
//   found by one division into slots instead of compared with each name: 7 %, kept for the
//   floor (without it 1.00 M records/s, its slowest runs 0.98 M). The build that kept it gave
//   1.03 M records/s and 78.7 MiB.
// Removed, as they saved less in wall time: the items read in place in the input buffer instead
// of copied into a string (6 to 8 %); the output buffer as raw memory with its own growth
// instead of a std::string (none); in the ADIF reader, the test for a file already in time
// order (2 %), and the short data copied sixteen bytes at a step with the day of a QSO_DATE
// kept for the records after it of the same date (3 % together).
// Tried and not kept: the .log line written straight into the output buffer instead of through a
// string (1 %); the serial field read as one word with bit masks (0.3 % of the instructions);
// the screen's line-end search and the transcript's copy eight bytes at a time (4 % of the
// instructions); a lookup table for the transcript's placeholders (more instructions, not fewer);
// the exchange line's fields placed by templates, each width a constant, instead of walking its
// layout table (2 %).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dupes/dupe_sheet.h"
#include "run/run_loop.h"
#include "support/adif_records.h"
#include "support/n6tr_lines.h"
#include "support/scripted_console.h"
#include "textfiles/channels.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace vhfedi;
using testing::n6trLine;

bool smokeRun() {
    return std::getenv("VHFEDI_BENCH_SMOKE") != nullptr;
}

// The runs that failed; any makes the exit status 1.
int& failures() {
    static int count = 0;
    return count;
}

void fail(benchmark::State& state, const char* reason) {
    ++failures();
    state.SkipWithError(reason);
}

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

// The wall time of every repetition, by figure, for the summary at the end.
std::map<std::string, std::vector<double>>& timings() {
    static std::map<std::string, std::vector<double>> instance;
    return instance;
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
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
// About one QSO in twenty repeats a call worked before. With `adif`, the same QSOs as the
// records of an ADIF log, <base>.adi, as a logger exports them, without the notes and points.
std::string logFile(int lines, bool adif = false) {
    static std::map<std::pair<int, bool>, std::string> made;
    if (auto found = made.find({lines, adif}); found != made.end()) return found->second;
    workspace();
    const std::string base = (adif ? "adif" : "gen") + std::to_string(lines);
    std::ofstream out(base + (adif ? ".adi" : ".dat"), std::ios::binary);
    std::mt19937 random(lines);
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::vector<std::string> worked;
    out << (adif ? "Exported\r\n<adif_ver:5>3.1.4\r\n<eoh>\r\n"
                 : "144MHZ GENERATED CONTEST  OK1ABC\r\n");
    const auto twoDigits = [](int value) {
        char text[4];
        std::snprintf(text, sizeof text, "%02d", value);
        return std::string(text);
    };
    for (int i = 1; i <= lines; ++i) {
        if (i % 50 == 1 && !adif)
            out << "144MHZ GENERATED CONTEST  OK1ABC\r\n   Band  Date\r\n\r\n";
        if (i % 97 == 0 && !adif) out << "; note: QRM, rain static\r\n";
        std::string call = !worked.empty() && random() % 20 == 0 ? worked[random() % worked.size()]
                                                                 : callFor(random);
        if (worked.size() < 100000) worked.push_back(call);
        const bool dupe = random() % 200 == 0;
        std::string locator = {
            static_cast<char>('I' + random() % 4),  static_cast<char>('M' + random() % 3),
            static_cast<char>('0' + random() % 10), static_cast<char>('0' + random() % 10),
            static_cast<char>('A' + random() % 24), static_cast<char>('A' + random() % 24)};
        const auto receivedSerial = static_cast<int>(random() % 2000);
        const auto points = static_cast<int>(random() % 1200);
        // A QSO a minute, in time order, as a logger writes them; months of 28 days.
        const int contestDay = i / 1440;
        const testing::N6trQso qso{.mode = i % 3 ? "CW" : "SSB",
                                   .day = twoDigits(1 + contestDay % 28),
                                   .month = months[contestDay / 28 % 12],
                                   .year = twoDigits(24 + contestDay / (28 * 12)),
                                   .hour = twoDigits((i / 60) % 24),
                                   .minute = twoDigits(i % 60),
                                   .sentSerial = std::to_string(i % 10000),
                                   .call = call,
                                   .receivedSerial = std::to_string(receivedSerial),
                                   .locator = locator,
                                   .dupeMark = dupe ? "*DUPE*" : "",
                                   .points = std::to_string(points)};
        if (adif) {
            out << testing::adifRecord(qso);
        } else {
            out << n6trLine(qso) << "\r\n";
        }
    }
    made[{lines, adif}] = base;
    return base;
}

// The files of the previous run go first, so that a run does not pay for truncating them.
void removeOutputs(const std::string& base) {
    for (const char* extension : {".log", ".asc", ".abc"}) fs::remove(base + extension);
}

// The start dialogue and the conversion, as a run takes them.
void convert(const std::string& base, bool dupes) {
    ScriptedConsole console(base + "\rJO70AA\rA" + (dupes ? "A" : "N"));
    Channels channels;
    Run run(console, channels);
    runSteps(run, Step::StartDialogue, Step::BandQuestion);
    benchmark::DoNotOptimize(run.totals.totalPoints);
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

// The copy floor: the generated log read with large reads and copied into two files of the
// sizes the binary wrote for it (.log and .asc), with 1 MiB writes, the log read again from its
// start as often as the larger file needs. No conversion can cost less than this. Its seconds.
double copyFloor(const std::string& base) {
    const auto logSize = static_cast<std::size_t>(fs::file_size(base + ".log"));
    const auto ascSize = static_cast<std::size_t>(fs::file_size(base + ".asc"));
    for (const char* name : {"floor.log", "floor.asc"}) fs::remove(name);
    std::vector<char> block(1 << 20);
    const auto start = Clock::now();
    const int in = ::open((base + ".dat").c_str(), O_RDONLY);
    const int outs[2] = {::open("floor.log", O_WRONLY | O_CREAT | O_TRUNC, 0666),
                         ::open("floor.asc", O_WRONLY | O_CREAT | O_TRUNC, 0666)};
    if (in < 0 || outs[0] < 0 || outs[1] < 0) std::abort();
    std::size_t left[2] = {logSize, ascSize};
    while (left[0] > 0 || left[1] > 0) {
        ssize_t got = ::read(in, block.data(), block.size());
        if (got == 0) {
            ::lseek(in, 0, SEEK_SET);
            got = ::read(in, block.data(), block.size());
        }
        if (got <= 0) std::abort();
        for (int i = 0; i < 2; ++i) {
            const std::size_t n = std::min(left[i], static_cast<std::size_t>(got));
            if (n > 0 && ::write(outs[i], block.data(), n) != static_cast<ssize_t>(n)) std::abort();
            left[i] -= n;
        }
    }
    for (const int fd : {in, outs[0], outs[1]}) ::close(fd);
    const double seconds = secondsSince(start);
    for (const char* name : {"floor.log", "floor.asc"}) fs::remove(name);
    return seconds;
}

// A binary as the benchmark runs it: the name of its figures and its path.
struct Binary {
    std::string figure;
    std::string path;
};

// Built binaries through the piped console (transcript to /dev/null): their wall times and
// peak resident memory. The memory comes from /usr/bin/time, which starts the binary from a
// small process of its own: a child of this large process would inherit its high-water mark.
// With more than one binary they take turns within each repetition, and so does the copy floor
// on the runs without the dupe sheet, so that the machine's drift falls on all of them alike;
// the time the benchmark library shows is then the binaries' together, the summary at the end
// gives each one's.
void binaryRuns(benchmark::State& state, const std::vector<Binary>& binaries) {
    const int lines = static_cast<int>(state.range(0));
    const bool dupes = state.range(1) != 0;
    const bool adif = state.range(2) != 0;
    const std::string base = logFile(lines, adif);
    const std::string suffix =
        std::to_string(lines) + (dupes ? " dupes" : "") + (adif ? " adif" : "");
    // After the conversion the run is ended at the first title page confirmation (Escape). An
    // ADIF log is not asked the distance question.
    const std::string keys =
        base + "\rJO70AA\r" + (adif ? "" : "A") + (dupes ? "A" : "N") + "x\r\x1b";
    std::ofstream("keys", std::ios::binary) << keys;
    long peakKb = 0;
    for (auto _ : state) {
        for (const Binary& binary : binaries) {
            state.PauseTiming();
            removeOutputs(base);
            state.ResumeTiming();
            const auto start = Clock::now();
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 0, "keys", O_RDONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            // What the run says at its end ("ended before the EDI file was written", every
            // time) stays out of the figures; a failed run's message is shown.
            posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt",
                                             O_WRONLY | O_CREAT | O_TRUNC, 0666);
            char* argv[] = {const_cast<char*>("/usr/bin/time"),
                            const_cast<char*>("-f"),
                            const_cast<char*>("%M"),
                            const_cast<char*>("-o"),
                            const_cast<char*>("peak.txt"),
                            const_cast<char*>(binary.path.c_str()),
                            nullptr};
            pid_t pid = 0;
            if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) {
                fail(state, "cannot start vhfedi");
                return;
            }
            posix_spawn_file_actions_destroy(&actions);
            int status = 0;
            ::waitpid(pid, &status, 0);
            const double seconds = secondsSince(start);
            constexpr int kEndedAtTheTitlePage = 4;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != kEndedAtTheTitlePage) {
                std::ifstream said("stderr.txt");
                for (std::string line; std::getline(said, line);) {
                    std::fprintf(stderr, "%s\n", line.c_str());
                }
                fail(state, "vhfedi failed (is /usr/bin/time there?)");
                return;
            }
            // time(1) puts "Command exited with non-zero status 4" before the figure.
            long kb = 0;
            std::ifstream peak("peak.txt");
            for (std::string word; peak >> word;) kb = std::atol(word.c_str());
            if (&binary == &binaries.front()) peakKb = std::max(peakKb, kb);
            timings()[binary.figure + " " + suffix].push_back(seconds);
            timings()[binary.figure + " peak KiB " + suffix].push_back(static_cast<double>(kb));
        }
        if (!dupes && !adif) {
            state.PauseTiming();
            timings()["floor " + std::to_string(lines)].push_back(copyFloor(base));
            state.ResumeTiming();
        }
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MiB"] = static_cast<double>(peakKb) / 1024.0;
}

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
        const auto start = Clock::now();
        DupeSheet sheet;
        for (const std::string& call : calls) sheet.addQso(call, "123");
        Channels channels;
        sheet.writeSheet(channels, "bench.abc", "BENCH");
        timings()["dupe sheet " + std::to_string(n)].push_back(secondsSince(start));
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(n));
}

struct Spread {
    double median = 0, min = 0, max = 0;
    std::size_t runs = 0;
};

Spread spreadOf(std::vector<double> values) {
    Spread spread;
    if (values.empty()) return spread;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    spread.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    spread.min = values.front();
    spread.max = values.back();
    spread.runs = n;
    return spread;
}

// The figures of the conversion issue from the repetitions of this run: medians, with the
// smallest and largest repetition as the machine's noise.
void printSummary(const std::vector<std::int64_t>& sizes) {
    const auto& t = timings();
    const auto get = [&](const std::string& key) {
        const auto found = t.find(key);
        return found == t.end() ? Spread{} : spreadOf(found->second);
    };
    std::printf("\nSummary (median of the runs, [min, max]):\n");
    for (const char* figure : {"binary", "baseline"}) {
        for (const std::int64_t lines : sizes) {
            for (const char* kind : {"", " dupes", " adif", " dupes adif"}) {
                const std::string key = std::string(figure) + " " + std::to_string(lines) + kind;
                const Spread s = get(key);
                if (s.runs == 0) continue;
                const Spread peak =
                    get(std::string(figure) + " peak KiB " + std::to_string(lines) + kind);
                std::printf(
                    "  %-8s %7lld lines, %-15s %6.3f M lines/s [%.3f, %.3f]  peak RSS %.1f MiB "
                    "[%.1f, %.1f]\n",
                    figure, static_cast<long long>(lines), *kind ? kind + 1 : "no dupes",
                    lines / s.median / 1e6, lines / s.max / 1e6, lines / s.min / 1e6,
                    peak.median / 1024, peak.min / 1024, peak.max / 1024);
            }
        }
    }
    for (const std::int64_t lines : sizes) {
        const Spread floor = get("floor " + std::to_string(lines));
        if (floor.runs == 0) continue;
        std::printf("  copy floor %7lld lines: %.1f ms [%.1f, %.1f]\n",
                    static_cast<long long>(lines), floor.median * 1e3, floor.min * 1e3,
                    floor.max * 1e3);
        for (const char* figure : {"binary", "baseline"}) {
            const Spread s = get(std::string(figure) + " " + std::to_string(lines));
            if (s.runs == 0) continue;
            // The noise of the ratio: the best against the worst floor and the other way round.
            std::printf("    %-8s / copy floor, no dupes: %.2f [%.2f, %.2f]\n", figure,
                        s.median / floor.median, s.min / floor.max, s.max / floor.min);
        }
    }
    const Spread small = get("dupe sheet 100000");
    const Spread large = get("dupe sheet 1000000");
    if (small.runs > 0 && large.runs > 0) {
        std::printf("  dupe sheet 100 k -> 1 M entries: %.1f ms -> %.1f ms, growth %.1fx\n",
                    small.median * 1e3, large.median * 1e3, large.median / small.median);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::vector<Binary> binaries{{"binary", VHFEDI_BINARY}};
    // An older build on the same logs, taking turns with ours.
    if (const char* baseline = std::getenv("VHFEDI_BASELINE")) {
        binaries.push_back({"baseline", fs::absolute(baseline).string()});
    }
    const bool smoke = smokeRun();
    const std::vector<std::int64_t> binarySizes =
        smoke ? std::vector<std::int64_t>{1'000} : std::vector<std::int64_t>{10'000, 1'000'000};
    const std::vector<std::int64_t> stageSizes =
        smoke ? std::vector<std::int64_t>{1'000}
              : std::vector<std::int64_t>{10'000, 100'000, 1'000'000};
    benchmark::RegisterBenchmark("BM_Conversion", BM_Conversion)
        ->ArgsProduct({stageSizes, {0, 1}})
        ->ArgNames({"lines", "dupes"})
        ->Unit(benchmark::kMillisecond)
        // The first runs of a cold process are not the conversion's speed.
        ->MinWarmUpTime(smoke ? 0.0 : 0.5)
        ->Repetitions(smoke ? 1 : 5)
        ->ReportAggregatesOnly(true)
        ->UseRealTime();
    // A run of 10^4 lines takes a few milliseconds, of which the process's start and the title
    // page's files take a third and swing from run to run: it is repeated more often.
    for (const std::int64_t lines : binarySizes) {
        benchmark::RegisterBenchmark(
            binaries.size() > 1 ? "BM_BinaryRun_and_baseline" : "BM_BinaryRun",
            [binaries](benchmark::State& state) { binaryRuns(state, binaries); })
            ->ArgsProduct({{lines}, {0, 1}, {0, 1}})
            ->ArgNames({"lines", "dupes", "adif"})
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(smoke             ? 1
                          : lines <= 10'000 ? 31
                                            : 7)
            ->ReportAggregatesOnly(true)
            ->UseRealTime()
            ->Iterations(1);
    }
    auto* dupeSheet = benchmark::RegisterBenchmark("BM_DupeSheet", BM_DupeSheet);
    if (smoke) {
        dupeSheet->Arg(1'000)->Arg(4'000);
    } else {
        dupeSheet->RangeMultiplier(4)->Range(16'384, 4'194'304)->Arg(100'000)->Arg(1'000'000);
    }
    dupeSheet->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary(binarySizes);
    if (failures() > 0) {
        std::fprintf(stderr, "vhfedi_bench: %d runs failed\n", failures());
        return 1;
    }
    return 0;
}
