// The points of a QSO (one per kilometre, or the points the log gives), the best DX, the valid
// count and the running totals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/bands.h"
#include "conversion/locator_geometry.h"
#include "conversion/qso_record.h"
#include "conversion/start_dialogue.h"

namespace vhfedi {

// What the conversion finds in the log: its title, the counts and sums, the best DX, and the
// dates and bands of its QSOs. Counts and sums are exact whole numbers, however long the log.
struct ConversionTotals {
    std::string logTitle;  // the first item of <name>.dat
    std::int64_t qsoCount = 0;
    std::int64_t validCount = 0;
    std::int64_t totalPoints = 0;
    std::int64_t pagePoints = 0;  // of the current page; 0 again after each page footer
    std::int64_t odxPoints = 0;
    std::string odxCall;     // the 11-character call field of the best DX
    std::string odxLocator;  // its locator
    // DDMMYY of the first and the last QSO line, empty without one: in a band run those of the
    // whole log, every band's, so that every band's title page offers the contest's days.
    std::string firstDate;
    std::string lastDate;
    std::string firstBand;         // the band field of the first QSO line converted
    std::vector<BandCount> bands;  // of the QSOs converted, in the order the log first has them
};

struct QsoScore {
    std::int16_t points = 0;
    std::string_view remark;  // "*DUPE*" for a dupe-marked QSO, else 6 blanks (static texts)
    bool valid = false;       // not dupe-marked and a well-formed locator
};

// Scores one QSO against the own locator and the answers; updates the best DX and the valid
// count. The meter measures from answers.ownPoint. Error 6 when logged points do not fit 16 bits.
QsoScore scoreQso(const QsoRecord& record, const StartAnswers& answers, DistanceMeter& meter,
                  ConversionTotals& totals);

// The points of a QSO with a well-formed locator when its distance is measured: one per
// kilometre from the meter's point, the station's own locator, halves up; 1 when the locator is
// the own locator itself. The run and --check score by it alike.
std::int16_t pointsFor(DistanceMeter& meter, std::string_view ownLocator, std::string_view locator);

// Adds a QSO's points to the total and the page sum.
void addPoints(ConversionTotals& totals, std::int16_t points);

// totalPoints / validCount rounded halves to even; 0 when no QSO is valid.
std::int16_t averagePoints(const ConversionTotals& totals);

}  // namespace vhfedi
