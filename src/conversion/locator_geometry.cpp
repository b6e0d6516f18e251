// Locator coordinates and great-circle distances, in double precision throughout.
#include "conversion/locator_geometry.h"

#include <algorithm>
#include <cmath>

namespace vhfedi {
namespace {

// Degrees to radians with pi taken as 3.141592653589, and the earth radius that makes one
// degree of arc 111.2 km with that factor. Both are part of the points every log shows.
constexpr double kDegree = 0.01745329251993889;
constexpr double kEarthRadiusKm = 6371.290681856362;

double codeAt(std::string_view text, std::size_t index) {
    return index < text.size() ? static_cast<unsigned char>(text[index]) : 0.0;
}

}  // namespace

bool isWellFormedLocator(std::string_view locator) {
    const auto within = [](char c, char first, char last) { return c >= first && c <= last; };
    return locator.size() == 6 && within(locator[0], 'A', 'R') && within(locator[1], 'A', 'R') &&
           within(locator[2], '0', '9') && within(locator[3], '0', '9') &&
           within(locator[4], 'A', 'X') && within(locator[5], 'A', 'X');
}

GeoPoint locatorToGeoPoint(std::string_view locator) {
    const double c1 = codeAt(locator, 0), c2 = codeAt(locator, 1), c3 = codeAt(locator, 2);
    const double c4 = codeAt(locator, 3), c5 = codeAt(locator, 4), c6 = codeAt(locator, 5);
    GeoPoint point;
    point.longitude = (c1 * 20 - 1480) + (c3 * 2 - 96) + (c5 - 64.5) / 12;
    point.latitude = (c2 * 10 - 740) + (c4 - 48) + (c6 - 64.5) / 24;
    return point;
}

double distanceKm(const GeoPoint& from, const GeoPoint& to) {
    // The spherical law of cosines, its terms taken in this order: another order can round a
    // QSO's points the other way.
    const double c = std::cos((from.longitude - to.longitude) * kDegree) *
                         std::cos(kDegree * from.latitude) * std::cos(kDegree * to.latitude) +
                     std::sin(kDegree * to.latitude) * std::sin(kDegree * from.latitude);
    // c may come out a rounding step above 1 for two equal points.
    const double s = std::sqrt(std::max(0.0, 1 - c * c));
    // The one-argument arc tangent only covers angles below a quarter circle; beyond it (EME
    // reaches 10,000 km and more) the two-argument form gives the true angle up to a half.
    const double angle = c > 0 ? std::atan(s / c) : std::atan2(s, c);
    return angle * kEarthRadiusKm;
}

}  // namespace vhfedi
