// The EDI file check on generated clean files of 10,000 to 1,000,000 records, held in memory:
// a contest log is about 10,000 QSOs and its file 500 KB; 1,000,000 records are about 50 MB.
// Runs with the other benchmarks of vhfedi_bench (BM_EdiCheck).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "conversion/locator_geometry.h"
#include "edi/edi_check.h"

namespace {

using namespace vhfedi;

// A file the check finds nothing in: every call once, the points the distances give, the
// claims of the header matching the records.
std::string cleanEdiFile(int records) {
    std::mt19937 random(19);
    const std::string own = "JO70EC";
    DistanceMeter meter(locatorToGeoPoint(own));
    std::string body;
    long long points = 0;
    for (int i = 0; i < records; ++i) {
        std::string call = "OK1";
        for (int rest = i, letters = 0; letters < 5; ++letters, rest /= 26) {
            call.push_back(static_cast<char>('A' + rest % 26));
        }
        const std::string locator = {
            static_cast<char>('I' + random() % 4),  static_cast<char>('N' + random() % 2),
            static_cast<char>('0' + random() % 10), static_cast<char>('0' + random() % 10),
            static_cast<char>('A' + random() % 24), static_cast<char>('A' + random() % 24)};
        const long long km =
            locator == own ? 1 : std::llround(std::floor(meter.kmTo(locator) + 0.5));
        points += km;
        char line[128];
        std::snprintf(line, sizeof line, "240706;%02d%02d;%s;2;599;%03d;599;%03d;;%s;%lld;;;;\r\n",
                      (i / 60) % 24, i % 60, call.c_str(), i % 1000, (i * 7) % 1000,
                      locator.c_str(), km);
        body += line;
    }
    std::string file =
        "[REG1TEST;1]\r\nTName=Bench\r\nTDate=20240706;20240707\r\nPCall=OK1ABC\r\nPWWLo=" + own +
        "\r\nPSect=single\r\nPBand=144 MHz\r\nSPowe=300\r\nCQSOs=" + std::to_string(records) +
        ";1\r\nCQSOP=" + std::to_string(points) + "\r\n[Remarks]\r\n[QSORecords;" +
        std::to_string(records) + "]\r\n";
    return file + body;
}

void BM_EdiCheck(benchmark::State& state) {
    const std::string file = cleanEdiFile(static_cast<int>(state.range(0)));
    std::size_t findings = 0;
    for (auto _ : state) {
        const EdiCheck check = checkEdiFile("bench.edi", file);
        findings = check.findings.size();
        benchmark::DoNotOptimize(findings);
    }
    // The file is over the upload limit from 10,000 records on; nothing else is found.
    state.counters["findings"] = static_cast<double>(findings);
    state.counters["MB"] = static_cast<double>(file.size()) / 1e6;
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_EdiCheck)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->ArgName("records")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
