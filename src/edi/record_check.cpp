// The records' fields by the layout's rules, and what the header's claims are compared with.
#include "edi/record_check.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

#include "conversion/scoring.h"
#include "edi/edi_qso_record.h"
#include "textfiles/text.h"

namespace vhfedi::checking {
namespace {

// Checks QSO records one line at a time and gathers the totals that the header's claims are
// compared with. RecordCheck::check splits a line, applies the layout's rule to each field, then
// updates totals_ and passes records that are not dupes on to the points, repeat and ODX checks. A
// fact missing from header_ switches off the comparison that needs it. Calls already met are
// remembered between lines, so the records must come in file order for "first on line" to hold.
const RecordFieldRule& ruleOf(RecordField field) {
    return ediRecordLayout()[static_cast<std::size_t>(field)];
}

// The fields in the order their findings are told: both reports before the serials, as a
// record's findings have always come, so that outputs compared line by line stay the same.
constexpr std::array kCheckOrder{
    RecordField::Date,
    RecordField::Time,
    RecordField::Call,
    RecordField::ModeCode,
    RecordField::SentReport,
    RecordField::ReceivedReport,
    RecordField::SentSerial,
    RecordField::ReceivedSerial,
    RecordField::ReceivedExchange,
    RecordField::ReceivedLocator,
    RecordField::Points,
    RecordField::NewExchange,
    RecordField::NewLocator,
    RecordField::NewCountry,
    RecordField::Dupe,
};
// The array takes its size from the list, so a field added to the layout but not to the list stops
// the build.
static_assert(kCheckOrder.size() == kRecordFieldCount);

}  // namespace

void RecordCheck::check(std::size_t line, std::string_view text) {
    // Fields are one more than the separators: 14 ";" make the 15 fields, and an empty line counts
    // as one field.
    const std::size_t fields =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), ';')) + 1;
    // With another count the values no longer sit at their positions, so the record is left out of
    // the totals and the remembered calls as well.
    if (fields != kRecordFieldCount) {
        findings_.error(line,
                        "the record has " + counted(fields, "field", "fields") + " (" +
                            counted(fields - 1, "\";\"", "\";\"") + "), not " +
                            std::to_string(kRecordFieldCount),
                        RobotAction::RefusesFile);
        return;
    }
    std::array<std::string_view, kRecordFieldCount> values;
    for (std::string_view& value : values) {
        const std::size_t end = std::min(text.find(';'), text.size());
        value = text.substr(0, end);
        // The last field has no ";" after it, so end + 1 would pass the end of the text; min keeps
        // the cut within it.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    // The enum's values serve as positions here and in ruleOf, so the enum, the layout and the
    // record must share one order.
    const auto valueOf = [&values](RecordField field) {
        return values[static_cast<std::size_t>(field)];
    };
    for (const RecordField field : kCheckOrder) {
        const RecordFieldRule& rule = ruleOf(field);
        const std::string_view value = valueOf(field);
        // A field without a rule takes any value. A broken field does not end the loop, so one
        // record can give several findings.
        if (rule.holds == nullptr || rule.holds(value)) continue;
        findings_.error(
            line, std::string(rule.name) + " " + shown(value) + " " + std::string(rule.broken),
            rule.action);
    }
    const std::optional<int> date = recordDate(valueOf(RecordField::Date));
    const auto& days = header_.contestDays;
    // Both end days count. One matching record is enough, and dupes are included.
    if (date && days && *date >= days->first && *date <= days->second) {
        totals_.qsoOnContestDay = true;
    }
    const std::string_view dupe = valueOf(RecordField::Dupe);
    const bool isDupe = dupe == "D";
    const RecordFieldRule& dupeRule = ruleOf(RecordField::Dupe);
    // A mark that breaks the layout's rule was told in the loop above, so this adds only marks
    // that pass it and still are not "D". The rule is called without a null test, as are those of
    // the locator and the call below, so these three fields must keep one.
    if (!isDupe && !dupe.empty() && dupeRule.holds(dupe)) {
        findings_.error(line, std::string(dupeRule.name) + " " + shown(dupe) +
                                  " is neither empty nor D: the robot does not take it for a "
                                  "dupe mark");
    }
    const std::string_view pointsText = valueOf(RecordField::Points);
    const std::optional<std::uint64_t> points = wholeNumber(pointsText);
    // The sum stops at kLargestNumber. It is taken before dupes leave, so points claimed on a dupe
    // are part of the total.
    if (points) totals_.claimedPoints = std::min(kLargestNumber, totals_.claimedPoints + *points);
    if (isDupe) return;
    const std::string_view locator = valueOf(RecordField::ReceivedLocator);
    if (ruleOf(RecordField::ReceivedLocator).holds(locator)) {
        // An empty locator can pass the rule without making the record a valid one; its points are
        // still checked, against 0.
        if (!locator.empty()) ++totals_.validRecords;
        checkPoints(line, locator, pointsText, points);
    }
    const std::string_view call = valueOf(RecordField::Call);
    if (ruleOf(RecordField::Call).holds(call)) checkRepeat(line, call);
    // findOdx overwrites the flag, so without this test a later record would undo a match already
    // found.
    if (!totals_.odxFound) findOdx(call, locator, points);
}

void RecordCheck::checkPoints(std::size_t line, std::string_view locator, std::string_view text,
                              std::optional<std::uint64_t> points) {
    if (!header_.own) return;
    OwnLocator& own = *header_.own;
    const std::int64_t expected =
        locator.empty() ? 0 : pointsFor(own.meter, own.locator, upper(locator));
    // One point either way is allowed for: with 512 expected, 511 to 513 pass and 510 is told. The
    // cast to a signed type lets the difference go below zero. Points that could not be read are
    // told whatever is expected.
    if (points && std::abs(static_cast<std::int64_t>(*points) - expected) <= 1) return;
    const std::string from = locator.empty()
                                 ? std::string("a QSO without a locator scores 0")
                                 : "the distance from " + own.locator + " to " + upper(locator) +
                                       " gives " + std::to_string(expected);
    findings_.warning(line, "the record claims " + shown(text) + " points, " + from,
                      ruleOf(RecordField::Points).action);
}

// Calls that differ only in case must hash alike to be found as the same call, hence the
// upper-casing first.
std::size_t RecordCheck::NoCaseHash::operator()(std::string_view call) const {
    return std::hash<std::string>()(upper(call));
}

void RecordCheck::checkRepeat(std::size_t line, std::string_view call) {
    const auto [first, isNew] = calls_.try_emplace(call, line);
    if (isNew) return;
    findings_.warning(line, cut(call) + " again (first on line " + std::to_string(first->second) +
                                ") without the dupe mark D: the robot scores the repeat by the "
                                "contest's rules, often 0");
}

void RecordCheck::findOdx(std::string_view call, std::string_view locator,
                          std::optional<std::uint64_t> points) {
    const std::vector<std::string_view>& odx = header_.odx;
    if (odx.size() != 3) return;
    // The points are compared as numbers. They are tested for presence first because two
    // unreadable values would compare equal.
    totals_.odxFound = equalNoCase(odx[0], call) && equalNoCase(odx[1], locator) && points &&
                       wholeNumber(odx[2]) == points;
}

}  // namespace vhfedi::checking
