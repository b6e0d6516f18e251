// The header of an EDI file as --check reads it: the 36 keys as the file gives them, and the
// rules of the values the robots read from them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "conversion/locator_geometry.h"
#include "edi/check_findings.h"
#include "titlepage/catalogue.h"

namespace vhfedi::checking {

// The keys of the header lines, found in any case as one of the robots finds them.
class HeaderKeys {
public:
    // One header line, `line` its number in the file: a line that holds one of the 36 keys
    // gives the key its value. Another spelling of the key, a key given again and a value
    // holding "=" are told.
    void read(std::size_t line, std::string_view text, Findings& findings);

    // The value of the key's first line; empty without one.
    std::string_view value(int key) const;
    // The key's first line; 0, for the whole file, when the file has no such line.
    std::size_t lineOf(int key) const;

private:
    struct KeyLine {
        std::size_t line = 0;
        std::string_view value;
    };
    std::array<std::optional<KeyLine>, kEdiKeyCount> keys_;
};

// The own locator of PWWLo, upper-cased, with the meter that measures the QSOs from it.
struct OwnLocator {
    std::string locator;
    DistanceMeter meter;
};

// What the records are checked against.
struct HeaderFacts {
    std::optional<std::pair<int, int>> contestDays;  // TDate as calendarDate numbers
    std::optional<OwnLocator> own;                   // when PWWLo is a full locator
    // The parts of CODXC, call, locator and points, when it has these three.
    std::vector<std::string_view> odx;
};

// The values' rules, in key order.
HeaderFacts checkHeaderValues(const HeaderKeys& keys, Findings& findings);

// "TDate="
std::string keyText(int key);

}  // namespace vhfedi::checking
