// Fuzz target: --check on any bytes, as the contents of one file under a few names, prints well
// formed lines only. Each file's report is its findings, `FILE: error|warning: ...` of the whole
// file first, then `FILE:LINE: error|warning: ...` in line order with LINE a line of the file,
// then its notes, `FILE: note: N more like line L's, not shown`, then its summary, whose counts
// are the findings shown and the notes' numbers, each note counted with the severity of the
// findings it names. No line holds a control byte or runs long, whatever the file holds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/check_command.h"
#include "scratch_folder.h"

namespace vhfedi::fuzzing {
namespace {

// A name with no control byte, one upper-case ending the upload forms take, and one with an
// escape sequence, a line end and UTF-8 that ends in neither.
const std::vector<std::string> kNames = {"OK1ABC.edi", "log.TXT", "a\x1b[2J\n\xc3\xa9"};

// Findings, notes and summaries are short whatever the file holds: its values are cut.
constexpr std::size_t kLongestText = 600;

// The name as the report shows it: bytes 0 to 31 and 127 as \xNN.
std::string shownName(std::string_view name) {
    std::string shown;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown.push_back(c);
        }
    }
    return shown;
}

// The lines as the robots count them: cut at LF, or at CR in a file without LF.
std::size_t lineCount(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const char cut = bytes.find('\n') == std::string_view::npos ? '\r' : '\n';
    std::size_t count = 0;
    for (const char c : bytes) count += c == cut ? 1 : 0;
    return count + (bytes.back() == cut ? 0 : 1);
}

// Digits at the start of `text`, taken off it; nothing without a digit.
std::optional<std::size_t> takeNumber(std::string_view& text) {
    std::size_t end = 0;
    std::size_t number = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        if (end == 18) return std::nullopt;
        number = number * 10 + static_cast<std::size_t>(text[end] - '0');
        ++end;
    }
    if (end == 0 || (end > 1 && text[0] == '0')) return std::nullopt;
    text.remove_prefix(end);
    return number;
}

bool take(std::string_view& text, std::string_view part) {
    if (!text.starts_with(part)) return false;
    text.remove_prefix(part.size());
    return true;
}

// "5 QSOs", "1 QSO" at the start of `text`, taken off it.
std::optional<std::size_t> takeCount(std::string_view& text, std::string_view one,
                                     std::string_view many) {
    const std::optional<std::size_t> count = takeNumber(text);
    if (!count || !take(text, " ") || !take(text, *count == 1 ? one : many)) return std::nullopt;
    return count;
}

struct Summary {
    std::size_t qsos;
    std::size_t errors;
    std::size_t warnings;
};

std::optional<Summary> summaryOf(std::string_view text) {
    const auto qsos = takeCount(text, "QSO", "QSOs");
    if (!qsos || !take(text, ", ")) return std::nullopt;
    const auto errors = takeCount(text, "error", "errors");
    if (!errors || !take(text, ", ")) return std::nullopt;
    const auto warnings = takeCount(text, "warning", "warnings");
    if (!warnings || !text.empty()) return std::nullopt;
    return Summary{*qsos, *errors, *warnings};
}

struct Note {
    std::size_t more;
    std::size_t line;  // 0: the last one shown is of the whole file
};

// "N more like line L's, not shown" or "N more like the last one shown, not shown".
std::optional<Note> noteOf(std::string_view text) {
    const std::optional<std::size_t> more = takeNumber(text);
    if (!more || *more == 0 || !take(text, " more like ")) return std::nullopt;
    if (take(text, "the last one shown, not shown")) {
        return text.empty() ? std::optional<Note>(Note{*more, 0}) : std::nullopt;
    }
    if (!take(text, "line ")) return std::nullopt;
    const std::optional<std::size_t> line = takeNumber(text);
    if (!line || text != "'s, not shown") return std::nullopt;
    return Note{*more, *line};
}

// A finding's severity and text after "FILE" or "FILE:LINE"; false for anything else.
bool takeSeverity(std::string_view& text, bool& error) {
    if (take(text, ": error: ")) {
        error = true;
    } else if (take(text, ": warning: ")) {
        error = false;
    } else {
        return false;
    }
    return !text.empty();
}

// One file's report from `lines`, which it takes off the front; its errors, or an abort.
std::size_t checkReport(std::string_view name, std::size_t lines,
                        std::span<const std::string_view>& report) {
    const std::string shown = shownName(name);
    struct Shown {
        std::size_t line;
        bool error;
    };
    std::vector<Shown> findings;
    std::vector<Note> notes;
    for (;;) {
        if (report.empty()) std::abort();  // no summary
        std::string_view text = report.front();
        report = report.subspan(1);
        if (!take(text, shown) || text.size() > kLongestText) std::abort();
        for (const char c : text) {
            if (static_cast<unsigned char>(c) < 32 || c == 127) std::abort();
        }
        if (take(text, ": note: ")) {
            const std::optional<Note> note = noteOf(text);
            if (!note) std::abort();
            notes.push_back(*note);
            continue;
        }
        bool error = false;
        std::size_t line = 0;
        if (text.size() > 1 && text[0] == ':' && text[1] >= '0' && text[1] <= '9') {
            text.remove_prefix(1);
            const std::optional<std::size_t> number = takeNumber(text);
            if (!number || *number == 0 || *number > lines) std::abort();
            line = *number;
        } else if (!text.starts_with(": error: ") && !text.starts_with(": warning: ")) {
            if (!take(text, ": ")) std::abort();
            const std::optional<Summary> summary = summaryOf(text);
            if (!summary || summary->qsos > lines) std::abort();
            // Each note counts with the severity of the findings it names: those of its line,
            // of both severities when the line has both.
            std::size_t errors = 0;
            std::size_t warnings = 0;
            for (const Shown& finding : findings) ++(finding.error ? errors : warnings);
            std::vector<std::size_t> either;
            for (const Note& note : notes) {
                bool anError = false;
                bool aWarning = false;
                for (const Shown& finding : findings) {
                    if (finding.line != note.line) continue;
                    anError = anError || finding.error;
                    aWarning = aWarning || !finding.error;
                }
                if (anError && aWarning) {
                    either.push_back(note.more);
                } else if (anError || aWarning) {
                    (anError ? errors : warnings) += note.more;
                } else {
                    std::abort();  // a note naming no finding shown
                }
            }
            if (summary->errors < errors || summary->warnings < warnings) std::abort();
            // The notes of either severity make up what is left of the errors exactly.
            const std::size_t left = summary->errors - errors;
            std::vector<bool> reachable(left + 1, false);
            reachable[0] = true;
            std::size_t sum = 0;
            for (const std::size_t more : either) {
                sum += more;
                for (std::size_t total = left; total >= more && total > 0; --total) {
                    if (reachable[total - more]) reachable[total] = true;
                }
            }
            if (!reachable[left] ||
                errors + warnings + sum != summary->errors + summary->warnings) {
                std::abort();
            }
            return summary->errors;
        }
        if (!notes.empty()) std::abort();  // a finding after a note
        if (!takeSeverity(text, error)) std::abort();
        // The whole file's findings first, then by line.
        if (!findings.empty() && findings.back().line > line) std::abort();
        findings.push_back({line, error});
    }
}

// What a memory stream wrote, freed.
std::string takeStream(std::FILE* stream, char*& buffer, std::size_t& size) {
    if (std::fclose(stream) != 0) std::abort();
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

}  // namespace
}  // namespace vhfedi::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vhfedi::fuzzing;
    static const ScratchFolder folder;
    const ScratchFolder::Inside inside(folder);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const std::string& name : kNames) writeFile(name, bytes);

    char* outBuffer = nullptr;
    std::size_t outSize = 0;
    char* errBuffer = nullptr;
    std::size_t errSize = 0;
    std::FILE* out = open_memstream(&outBuffer, &outSize);
    std::FILE* err = open_memstream(&errBuffer, &errSize);
    if (out == nullptr || err == nullptr) std::abort();
    const int status = vhfedi::checkFiles(kNames, out, err);
    const std::string printed = takeStream(out, outBuffer, outSize);
    if (!takeStream(err, errBuffer, errSize).empty()) std::abort();

    if (!printed.ends_with('\n')) std::abort();
    std::vector<std::string_view> lines;
    for (std::string_view rest = printed; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    std::span<const std::string_view> report(lines);
    std::size_t errors = 0;
    const std::size_t fileLines = lineCount(bytes);
    for (const std::string& name : kNames) errors += checkReport(name, fileLines, report);
    if (!report.empty()) std::abort();
    // The names differ in what the upload forms take, never in the status's rule.
    if (status != (errors > 0 ? vhfedi::kCheckErrorStatus : 0)) std::abort();
    return 0;
}
