// What the parts of the EDI file check share: the findings as they are found, kept as --check
// shows them, and the forms in which a finding shows values, counts and numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "edi/edi_check.h"
#include "edi/robot_action.h"

namespace vhfedi::checking {

// The findings of one file in the order they are found. Of each kind (the text with the file's
// values taken out) only the first kShownOfAKind by line are kept, the others counted: a
// hostile file of millions of faults is held in a few findings.
class Findings {
public:
    static constexpr std::size_t kShownOfAKind = 10;

    void error(std::size_t line, std::string text) {
        add(line, FindingKind::Error, std::move(text));
    }
    void warning(std::size_t line, std::string text) {
        add(line, FindingKind::Warning, std::move(text));
    }
    // `what` is wrong, and the robot does `action` with it.
    void error(std::size_t line, const std::string& what, RobotAction action) {
        add(line, FindingKind::Error, what, action);
    }
    void warning(std::size_t line, const std::string& what, RobotAction action) {
        add(line, FindingKind::Warning, what, action);
    }
    void add(std::size_t line, FindingKind kind, const std::string& what, RobotAction action) {
        add(line, kind, what + ": " + std::string(robotActionText(action)));
    }
    void add(std::size_t line, FindingKind kind, std::string text);

    // The findings kept, the whole file's first, then by line, a line's in the order they were
    // found; the kinds cut; the count of every finding.
    void into(EdiCheck& check) &&;

private:
    // A finding with its place in the order they were found, which orders the findings of a
    // line.
    struct Kept {
        std::size_t found;
        EdiFinding finding;
        bool before(const Kept& other) const {
            return finding.line != other.finding.line ? finding.line < other.finding.line
                                                      : found < other.found;
        }
    };
    struct Kind {
        std::size_t count = 0;
        std::vector<Kept> first;  // up to kShownOfAKind, by line
    };

    std::unordered_map<std::string, Kind> kinds_;
    std::size_t found_ = 0;
    std::size_t errors_ = 0;
    std::size_t warnings_ = 0;
};

// Values from the file are shown at most this long, then "...": a finding stays one short
// line whatever the file holds.
inline constexpr std::size_t kLongestShownValue = 40;

// A value as a finding shows it: quoted, control and 8-bit bytes as \xNN, a long one cut.
std::string shown(std::string_view text);

// A file name as the findings show it: bytes 0 to 31 and 127 as \xNN, so that a name cannot act
// on the terminal, and every other byte as it is, so that a UTF-8 name stays readable.
std::string shownName(std::string_view name);

// A value a finding shows without quotes (a number, a call, a date), cut as shown() cuts.
std::string cut(std::string_view text);

// "1 record", "5 records".
std::string counted(std::size_t count, std::string_view one, std::string_view many);

// Counts and points past this are not taken as numbers, and sums stop there: no sum overflows.
inline constexpr std::uint64_t kLargestNumber = 999'999'999'999'999;

// Digits alone, up to kLargestNumber.
std::optional<std::uint64_t> wholeNumber(std::string_view text);

// Letters compared without their case, as the robots compare keys and calls.
bool equalNoCase(std::string_view a, std::string_view b);
bool startsNoCase(std::string_view text, std::string_view prefix);

}  // namespace vhfedi::checking
