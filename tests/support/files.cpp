// Temporary folders, whole files and the file size limit for the tests.
#include "support/files.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vhfedi::testing {

// Gives tests a working folder of their own and a cap on file growth, both as objects that undo
// their change when destroyed, beside helpers that read, write and list files. Both changes affect
// the whole process, so nested objects must be destroyed in reverse order to restore the right
// state.
TempDir::TempDir() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vhfedi-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The process leaves the folder before it is removed. The error_code overloads keep a failure
    // here from throwing out of the destructor.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::set<std::string> filesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    // An empty line is kept: "a\r\n\r\n" gives "a" and "".
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find("\r\n", at);
        if (end == std::string::npos) throw std::runtime_error("a line without CR LF");
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::string sampleKeys() {
    return readFile(kSourceDir / "examples" / "sample.keys");
}

std::string dataFile(const std::string& name) {
    return readFile(kSourceDir / "tests" / "data" / name);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) : previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    // Only the soft limit is lowered. The hard limit stays, so an unprivileged process can raise
    // the soft one again in the destructor.
    const rlimit limit{bytes, previous_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    // The signal is ignored until the old limit is back, since its default action would end the
    // process.
    std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace vhfedi::testing
