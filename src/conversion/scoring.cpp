// QSO scoring and totals.
#include "conversion/scoring.h"

#include <cmath>

#include "conversion/locator_geometry.h"
#include "textfiles/runtime_error.h"
#include "textfiles/text.h"

namespace vhfedi {
namespace {

constexpr std::string_view kDupeRemark = "*DUPE*";
constexpr std::string_view kNoRemark = "      ";

// A QSO from the own square counts 1 whatever the distance or the log says.
std::int16_t ownSquareOr(std::int16_t points, std::string_view ownLocator,
                         std::string_view locator) {
    return locator == ownLocator ? 1 : points;
}

std::int16_t loggedPointsOf(std::string_view field) {
    try {
        return toInteger16(value(field));
    } catch (const RuntimeError&) {
        throw ValueError("the logged points \"" + trim(field) + "\" do not fit (-32768 to 32767)");
    }
}

std::int16_t pointsOf(const QsoRecord& record, const StartAnswers& answers, DistanceMeter& meter) {
    if (answers.checkDistances) return pointsFor(meter, answers.ownLocator, record.locator);
    // The logged points are read first: points that do not fit end the run even for a QSO from
    // the own square.
    return ownSquareOr(loggedPointsOf(record.loggedPoints), answers.ownLocator, record.locator);
}

}  // namespace

std::int16_t pointsFor(DistanceMeter& meter, std::string_view ownLocator,
                       std::string_view locator) {
    return ownSquareOr(toInteger16(std::floor(meter.kmTo(locator) + 0.5)), ownLocator, locator);
}

QsoScore scoreQso(const QsoRecord& record, const StartAnswers& answers, DistanceMeter& meter,
                  ConversionTotals& totals) {
    QsoScore score;
    if (record.dupeMarked) {
        score.remark = kDupeRemark;
        return score;
    }
    score.remark = kNoRemark;
    // A locator that names no sub-square has no distance to measure, and logged points for it
    // would claim a QSO that no contest robot can score.
    if (!isWellFormedLocator(record.locator)) return score;
    score.points = pointsOf(record, answers, meter);
    if (score.points > totals.odxPoints) {
        totals.odxPoints = score.points;
        totals.odxCall = record.call;
        totals.odxLocator = record.locator;
    }
    score.valid = true;
    ++totals.validCount;
    return score;
}

void addPoints(ConversionTotals& totals, std::int16_t points) {
    totals.totalPoints += points;
    totals.pagePoints += points;
}

std::int16_t averagePoints(const ConversionTotals& totals) {
    if (totals.validCount == 0) return 0;
    return toInteger16(static_cast<double>(totals.totalPoints) /
                       static_cast<double>(totals.validCount));
}

}  // namespace vhfedi
