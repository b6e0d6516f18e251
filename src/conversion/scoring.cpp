// QSO scoring and totals.
#include "conversion/scoring.h"

#include <cmath>

#include "conversion/locator_geometry.h"
#include "textfiles/text.h"

namespace vhfedi {
namespace {

constexpr std::string_view kDupeRemark = "*DUPE*";
constexpr std::string_view kNoRemark = "      ";

std::int16_t pointsOf(const QsoRecord& record, const ConversionRun& run) {
    std::int16_t points;
    if (run.checkDistances) {
        const double km = distanceKm(run.ownPoint, locatorToGeoPoint(record.locator));
        points = toInteger16(std::floor(km + 0.5));
    } else {
        points = toInteger16(value(record.loggedPoints));
    }
    // A QSO from the own square counts 1 whatever the distance or the log says.
    if (record.locator == run.ownLocator) points = 1;
    return points;
}

}  // namespace

void scoreQso(const QsoRecord& record, ConversionRun& run, QsoScore& score) {
    score.points = 0;
    score.valid = false;
    if (record.dupeMarked) {
        score.remark = kDupeRemark;
        return;
    }
    score.remark = kNoRemark;
    if (record.locator.size() != 6) return;
    score.points = pointsOf(record, run);
    if (score.points > run.odxPoints) {
        run.odxPoints = score.points;
        run.odxCall = record.call;
        run.odxLocator = record.locator;
    }
    score.valid = true;
    ++run.validCount;
}

void addPoints(ConversionRun& run, std::int16_t points) {
    run.totalPoints += points;
    run.pagePoints += points;
}

std::int16_t averagePoints(const ConversionRun& run) {
    if (run.validCount == 0) return 0;
    return toInteger16(static_cast<double>(run.totalPoints) / static_cast<double>(run.validCount));
}

}  // namespace vhfedi
