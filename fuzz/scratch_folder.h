// Fuzz helper: a folder of this process in which a whole run writes its files by their plain
// names. Every input starts with the folder emptied, so runs are independent, and the working
// folder is the folder only while the input runs: libFuzzer's own paths stay as given (a crash
// file still lands in the folder unless -artifact_prefix names an absolute one).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vhfedi::fuzzing {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vhfedi-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The emptied folder as the working folder, for the life of the object.
    class Inside {
    public:
        explicit Inside(const ScratchFolder& folder) : previous_(std::filesystem::current_path()) {
            for (const auto& entry : std::filesystem::directory_iterator(folder.path_)) {
                std::filesystem::remove_all(entry.path());
            }
            std::filesystem::current_path(folder.path_);
        }
        ~Inside() { std::filesystem::current_path(previous_); }
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

    private:
        std::filesystem::path previous_;
    };

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::string& name, std::string_view content) {
    std::ofstream out(name, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out.flush()) std::abort();
}

inline std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) std::abort();
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a file written with CR LF line ends; false when a line end is missing at the
// end or a lone CR or LF stands inside a line.
inline bool splitCrLfLines(std::string_view text, std::vector<std::string_view>& lines) {
    lines.clear();
    while (!text.empty()) {
        const auto end = text.find("\r\n");
        if (end == std::string_view::npos) return false;
        const std::string_view line = text.substr(0, end);
        if (line.find_first_of("\r\n") != std::string_view::npos) return false;
        lines.push_back(line);
        text.remove_prefix(end + 2);
    }
    return true;
}

// The whole number of a number item (" 17 ", "-3 ") that the text starts with; the length of
// the item, 0 when the text does not start with one.
inline std::size_t numberItemAt(std::string_view text, std::int64_t& number) {
    if (text.empty() || (text[0] != ' ' && text[0] != '-')) return 0;
    std::size_t i = 1;
    number = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        number = number * 10 + (text[i] - '0');
        ++i;
    }
    if (i == 1 || i >= text.size() || text[i] != ' ') return 0;
    if (text[0] == '-') number = -number;
    return i + 1;
}

}  // namespace vhfedi::fuzzing
