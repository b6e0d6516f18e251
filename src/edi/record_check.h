// The QSO records of an EDI file as --check reads them: each field by the record layout's rule,
// the points against the distance, repeats without the dupe mark, and what the header's claims
// are compared with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "edi/check_findings.h"
#include "edi/header_check.h"

namespace vhfedi::checking {

// What the records hold, for the header's claims.
struct RecordTotals {
    bool qsoOnContestDay = false;
    std::uint64_t validRecords = 0;  // no dupe, and a full locator, whatever the points
    std::uint64_t claimedPoints = 0;
    bool odxFound = false;  // a record with CODXC's call, locator and points
};

class RecordCheck {
public:
    // `records`: how many records the file holds.
    RecordCheck(HeaderFacts& header, Findings& findings, std::size_t records)
        : header_(header), findings_(findings) {
        calls_.reserve(records);
    }

    // One record line, `line` its number in the file.
    void check(std::size_t line, std::string_view text);

    const RecordTotals& totals() const { return totals_; }

private:
    void checkPoints(std::size_t line, std::string_view locator, std::string_view text,
                     std::optional<std::uint64_t> points);
    void checkRepeat(std::size_t line, std::string_view call);
    void findOdx(std::string_view call, std::string_view locator,
                 std::optional<std::uint64_t> points);

    HeaderFacts& header_;
    Findings& findings_;
    RecordTotals totals_;
    std::unordered_map<std::string, std::size_t> calls_;  // upper-cased, to its first line
};

}  // namespace vhfedi::checking
