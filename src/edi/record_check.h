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
    // `calls`: how many calls the file may hold, room made for them at once.
    RecordCheck(HeaderFacts& header, Findings& findings, std::size_t calls)
        : header_(header), findings_(findings) {
        calls_.reserve(calls);
    }

    // One record line, `line` its number in the file; the text stays where it is while the
    // check lasts.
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
    // A call in any case, as the robot upper-cases calls before it compares them.
    struct NoCaseHash {
        std::size_t operator()(std::string_view call) const;
    };
    struct NoCaseEqual {
        bool operator()(std::string_view a, std::string_view b) const { return equalNoCase(a, b); }
    };
    // Each call to the line it is first on, as it stands in the file: one entry per call, none
    // per record.
    std::unordered_map<std::string_view, std::size_t, NoCaseHash, NoCaseEqual> calls_;
};

}  // namespace vhfedi::checking
