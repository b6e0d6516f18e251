// Fuzz target: arbitrary bytes as an ADIF log, pd.adi, taken through a whole run on the keys of
// the bundled sample's first run. The run may end only by returning or by RunEnded (a file that
// is no ADIF log ends with the fatal report), and what it leaves must hang together.
//
// Input: one flag byte, then the log.
//   bit 0: a band run, --band 144;
//   bit 1: the dupe sheet processed.
// The keys after the start questions begin with an A for the question on a log of several bands;
// on a log of one band it is a letter of the first title field.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/piped_console.h"
#include "memory_file.h"
#include "run/run_loop.h"
#include "scratch_folder.h"
#include "textfiles/channels.h"
#include "textfiles/runtime_error.h"

namespace vhfedi::fuzzing {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = VHFEDI_SOURCE_DIR;

void require(bool condition) {
    if (!condition) std::abort();
}

// The keys of the sample's first run after its start questions, read once.
std::string titlePageKeys() {
    const std::string keys = readFile((kSource / "examples/sample.keys").string());
    constexpr std::string_view kStart = "sample\rJO70EC\rAA";
    require(keys.starts_with(kStart));
    return keys.substr(kStart.size());
}

// A completed run has written one EDI file with one record per line of the exchange file.
void checkCompletedRun(const std::string& band) {
    const std::string suffix = band.empty() ? "" : "-" + band;
    std::vector<std::string_view> exchange;
    const std::string exchangeText = readFile("pd" + suffix + ".asc");
    require(splitCrLfLines(exchangeText, exchange));
    std::size_t ediFiles = 0;
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
        if (!entry.path().filename().string().ends_with(".edi")) continue;
        ++ediFiles;
        std::vector<std::string_view> edi;
        const std::string ediText = readFile(entry.path().string());
        require(splitCrLfLines(ediText, edi));
        const auto section = std::find_if(edi.begin(), edi.end(), [](std::string_view line) {
            return line.starts_with("[QSORecords;");
        });
        require(section != edi.end());
        require(edi.end() - section - 1 == static_cast<std::ptrdiff_t>(exchange.size()));
    }
    require(ediFiles == 1);
}

}  // namespace
}  // namespace vhfedi::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vhfedi;
    using namespace vhfedi::fuzzing;
    static const std::string titleKeys = titlePageKeys();
    static const ScratchFolder folder;
    static const MemoryFile keys;
    static const MemoryFile transcript;
    if (size == 0) return 0;

    const ScratchFolder::Inside inside(folder);
    writeFile("pd.adi", std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    keys.reset("pd\rJO70EC\r" + std::string((data[0] & 2) ? "A" : "N") + "A" + titleKeys);
    transcript.reset({});

    const std::string band = (data[0] & 1) ? "144" : "";
    bool completed = false;
    {
        Channels channels;
        RunReport report;
        try {
            PipedConsole console(keys.fd(), transcript.fd());
            runStages(console, channels, &report, band);
            completed = true;
        } catch (const RunEnded& ended) {
            require(ended.outcome() != RunOutcome::Completed &&
                    ended.outcome() != RunOutcome::TerminalRefused);
        }
        // A band run converts its band alone.
        require(band.empty() || report.bands.empty() ||
                (report.bands.size() == 1 && report.bands.front().band == band));
        try {
            channels.closeAll();
        } catch (const RuntimeError&) {
            std::abort();
        }
    }
    if (completed) checkCompletedRun(band);
    return 0;
}
