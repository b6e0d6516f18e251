// The points of a QSO (one per kilometre, or the points the log gives), the best DX, the valid
// count and the running totals.
#pragma once

#include <cstdint>
#include <string>

#include "conversion/conversion_run.h"
#include "conversion/qso_record.h"

namespace vhfedi {

struct QsoScore {
    std::int16_t points = 0;
    std::string remark;  // "*DUPE*" for a dupe-marked QSO, else 6 blanks
    bool valid = false;  // not dupe-marked and a locator of exactly 6 characters
};

// Scores one QSO against the run's own locator and answers; updates the best DX and the
// valid count. Error 6 when logged points do not fit 16 bits.
void scoreQso(const QsoRecord& record, ConversionRun& run, QsoScore& score);

inline QsoScore scoreQso(const QsoRecord& record, ConversionRun& run) {
    QsoScore score;
    scoreQso(record, run, score);
    return score;
}

// Adds a QSO's points to the total and the page sum.
void addPoints(ConversionRun& run, std::int16_t points);

// totalPoints / validCount rounded halves to even; 0 when no QSO is valid.
std::int16_t averagePoints(const ConversionRun& run);

}  // namespace vhfedi
