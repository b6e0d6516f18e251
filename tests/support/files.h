// Test helpers: a fresh temporary folder that becomes the working folder, and whole-file reads
// and writes.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vhfedi::testing {

// Creates a fresh folder, makes it the working folder, and puts everything back afterwards.
class TempDir {
public:
    TempDir() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vhfedi-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// The names of the entries of a folder.
inline std::set<std::string> filesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The lines of a text with CR LF line ends, without them; every line must end in CR LF.
inline std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find("\r\n", at);
        if (end == std::string::npos) throw std::runtime_error("a line without CR LF");
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The source tree, the sample log's expected files in it, and the start dialogue's keys for the
// sample log: its name, its locator, distances and the dupe sheet.
inline const std::filesystem::path kSourceDir = VHFEDI_SOURCE_DIR;
inline const std::filesystem::path kSampleExpected =
    std::filesystem::path(VHFEDI_SOURCE_DIR) / "tests" / "data" / "sample";
inline const std::string kSampleStartKeys = "sample\rJO70EC\rAA";
// The EDI file that a run of the sample writes, named after its callsign.
inline const std::string kSampleEdiFile = "OK1ABC.edi";
// The last line on stderr of a run of the sample that ended after the conversion and before its
// EDI file.
inline const std::string kSampleEndedEarly =
    "vhfedi: ended before the EDI file was written; wrote sample.log, sample.asc, sample.abc; the "
    "title page so far is in reg1test.dat: run vhfedi again to go on\n";

// The keys of a whole first run on the bundled sample, as examples/sample.keys holds them.
inline std::string sampleKeys() {
    return readFile(kSourceDir / "examples" / "sample.keys");
}

// A file from the source tree's tests/data folder.
inline std::string dataFile(const std::string& name) {
    return readFile(kSourceDir / "tests" / "data" / name);
}

// Lets files of this process grow to `bytes` only: a write beyond fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        const rlimit limit{bytes, previous_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};

}  // namespace vhfedi::testing
