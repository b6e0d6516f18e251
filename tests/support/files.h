// Test helpers: a fresh temporary folder that becomes the working folder, and whole-file reads
// and writes.
#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vhfedi::testing {

// Creates a fresh folder, makes it the working folder, and puts everything back afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& content);

// The names of the entries of a folder.
std::set<std::string> filesIn(const std::filesystem::path& folder);

// The lines of a text with CR LF line ends, without them; every line must end in CR LF.
std::vector<std::string> crlfLines(const std::string& text);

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
std::string sampleKeys();

// A file from the source tree's tests/data folder.
std::string dataFile(const std::string& name);

// Lets files of this process grow to `bytes` only: a write beyond fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};

}  // namespace vhfedi::testing
