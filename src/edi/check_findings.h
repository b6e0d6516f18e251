// What the parts of the EDI file check share: the findings in the order they are found, and the
// forms in which a finding shows values, counts and numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "edi/edi_check.h"
#include "edi/robot_action.h"

namespace vhfedi::checking {

class Findings {
public:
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
    void add(std::size_t line, FindingKind kind, std::string text) {
        findings_.push_back({line, kind, std::move(text)});
    }

    // The whole file's findings first, then by line; a line's in the order they were found.
    std::vector<EdiFinding> byLine() &&;

private:
    std::vector<EdiFinding> findings_;
};

// A value as a finding shows it: quoted, control and 8-bit bytes as \xNN, a long one cut.
std::string shown(std::string_view text);

// "1 record", "5 records".
std::string counted(std::size_t count, std::string_view one, std::string_view many);

// Counts and points past this are not taken as numbers, and sums stop there: no sum overflows.
inline constexpr std::uint64_t kLargestNumber = 999'999'999'999'999;

// Digits alone, up to kLargestNumber.
std::optional<std::uint64_t> wholeNumber(std::string_view text);

// Letters compared without their case, as the robots compare keys and calls.
bool equalNoCase(std::string_view a, std::string_view b);
bool startsNoCase(std::string_view text, std::string_view prefix);

// The parts of a value between its `separator`s: "a;;b" gives a, an empty part and b.
std::vector<std::string_view> splitAt(std::string_view text, char separator);

}  // namespace vhfedi::checking
