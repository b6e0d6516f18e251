// Fuzz target: a whole run through the piped console on arbitrary key bytes, in a folder that
// holds the bundled sample log. The run may end only by returning or by RunEnded, and what it
// leaves must hang together.
//
// Input: one flag byte, then the keys.
//   bit 0: the keys start after a valid start dialogue ("sample", "JO70EC", the answers of
//          bits 1 and 2), so that mutations spend their time in the title page and the remarks
//          editor; otherwise the keys answer the start dialogue themselves.
//   bits 3-4: the working file an earlier run left: none, a complete one with remarks, a
//          complete one whose values hold quotes and commas, or one that ends after 20 values.
//   bit 5: a band run, --band 144, whose first title page starts from that working file.
// The folder is emptied and set up afresh for every input, so runs are independent and edit
// mode is reached through the flag rather than through state kept from an earlier input.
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

// The files copied into the folder before every input, read once.
struct Fixtures {
    std::string sampleLog = readFile((kSource / "examples/sample.dat").string());
    std::string workingFiles[3] = {
        readFile((kSource / "tests/data/sample/expected.reg1test.dat").string()),
        readFile((kSource / "tests/data/titlepage/complete.dat").string()),
        readFile((kSource / "tests/data/titlepage/partial.dat").string()),
    };
};

void require(bool condition) {
    if (!condition) std::abort();
}

// By the end of the name: a callsign that gives an empty file name makes ".edi" itself.
std::vector<fs::path> filesEndingIn(std::string_view ending) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
        if (entry.path().filename().string().ends_with(ending)) found.push_back(entry.path());
    }
    return found;
}

// A completed run has written the EDI file: the header, the remarks and one record per line of
// the exchange file, under the section line.
void checkCompletedRun(const std::string& workingFile) {
    const auto ediFiles = filesEndingIn(".edi");
    const auto exchangeFiles = filesEndingIn(".asc");
    require(ediFiles.size() == 1 && exchangeFiles.size() == 1);
    std::vector<std::string_view> edi;
    std::vector<std::string_view> exchange;
    const std::string ediText = readFile(ediFiles.front().string());
    const std::string exchangeText = readFile(exchangeFiles.front().string());
    require(splitCrLfLines(ediText, edi) && splitCrLfLines(exchangeText, exchange));
    require(!edi.empty() && edi.front() == "[REG1TEST;1]");
    const auto section = std::find_if(edi.begin(), edi.end(), [](std::string_view line) {
        return line.starts_with("[QSORecords;") && line.ends_with("]");
    });
    require(section != edi.end());
    require(edi.end() - section - 1 == static_cast<std::ptrdiff_t>(exchange.size()));
    for (auto record = section + 1; record != edi.end(); ++record) {
        require(std::count(record->begin(), record->end(), ';') >= 14);
    }
    // Values and remark lines may hold a typed Ctrl+Enter (code 10) of their own, so the working
    // file is not cut into lines here.
    const std::string workingText = readFile(workingFile);
    require(workingText.find("\r\n[Remarks]\r\n") != std::string::npos);
}

// What the operator saw: text and line ends only, whatever bytes the files and keys held.
void checkTranscript(const std::string& transcript) {
    for (const char c : transcript) {
        const auto byte = static_cast<unsigned char>(c);
        require(byte == '\n' || (byte >= 32 && byte <= 126));
    }
}

std::string keysOf(const uint8_t* data, size_t size) {
    const unsigned flags = data[0];
    std::string keys;
    if (flags & 1) {
        keys = "sample\rJO70EC\r";
        keys += (flags & 2) ? 'A' : 'N';
        keys += (flags & 4) ? 'A' : 'N';
    }
    keys.append(reinterpret_cast<const char*>(data) + 1, size - 1);
    return keys;
}

}  // namespace
}  // namespace vhfedi::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vhfedi;
    using namespace vhfedi::fuzzing;
    static const Fixtures fixtures;
    static const ScratchFolder folder;
    static const MemoryFile keys;
    static const MemoryFile transcript;
    if (size == 0) return 0;

    const ScratchFolder::Inside inside(folder);
    writeFile("sample.dat", fixtures.sampleLog);
    if (const unsigned workingFile = (data[0] >> 3) & 3) {
        writeFile("reg1test.dat", fixtures.workingFiles[workingFile - 1]);
    }
    keys.reset(keysOf(data, size));
    transcript.reset({});

    const std::string band = (data[0] & 32) ? "144" : "";
    bool completed = false;
    {
        Channels channels;
        RunReport report;
        const std::vector<BandCount>& bands = report.bands;
        try {
            PipedConsole console(keys.fd(), transcript.fd());
            runStages(console, channels, &report, band);
            completed = true;
        } catch (const RunEnded& ended) {
            require(ended.outcome() != RunOutcome::Completed &&
                    ended.outcome() != RunOutcome::TerminalRefused);
        }
        // The sample log's one band and its 62 QSOs, once the conversion is done.
        require((bands.empty() && !completed) || bands == std::vector<BandCount>{{"144", 62}});
        // Every file closes on a healthy disk, however the run ended.
        try {
            channels.closeAll();
        } catch (const RuntimeError&) {
            std::abort();
        }
    }
    if (completed) checkCompletedRun(band.empty() ? "reg1test.dat" : "reg1test-144.dat");
    checkTranscript(transcript.content());
    return 0;
}
