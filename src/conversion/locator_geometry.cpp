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

GeoPoint locatorToGeoPoint(std::string_view locator) {
    const double c1 = codeAt(locator, 0), c2 = codeAt(locator, 1), c3 = codeAt(locator, 2);
    const double c4 = codeAt(locator, 3), c5 = codeAt(locator, 4), c6 = codeAt(locator, 5);
    GeoPoint point;
    point.longitude = (c1 * 20 - 1480) + (c3 * 2 - 96) + (c5 - 64.5) / 12;
    point.latitude = (c2 * 10 - 740) + (c4 - 48) + (c6 - 64.5) / 24;
    return point;
}

namespace {

// The distance from the terms of the spherical law of cosines, in the order distanceKm has
// always taken them: a meter that caches the terms must round exactly as it does.
double kmFromTerms(double cosLongitudeDifference, double cosFromLatitude, double cosToLatitude,
                   double sinToLatitude, double sinFromLatitude) {
    const double c =
        cosLongitudeDifference * cosFromLatitude * cosToLatitude + sinToLatitude * sinFromLatitude;
    // c may come out a rounding step above 1 for two equal points.
    const double s = std::sqrt(std::max(0.0, 1 - c * c));
    // The one-argument arc tangent only covers angles below a quarter circle; beyond it (EME
    // reaches 10,000 km and more) the two-argument form gives the true angle up to a half.
    const double angle = c > 0 ? std::atan(s / c) : std::atan2(s, c);
    return angle * kEarthRadiusKm;
}

}  // namespace

double distanceKm(const GeoPoint& from, const GeoPoint& to) {
    return kmFromTerms(std::cos((from.longitude - to.longitude) * kDegree),
                       std::cos(kDegree * from.latitude), std::cos(kDegree * to.latitude),
                       std::sin(kDegree * to.latitude), std::sin(kDegree * from.latitude));
}

DistanceMeter::DistanceMeter(const GeoPoint& from)
    : from_(from),
      cosFromLatitude_(std::cos(kDegree * from.latitude)),
      sinFromLatitude_(std::sin(kDegree * from.latitude)),
      longitudes_(kCentres),
      latitudes_(kCentres) {}

const DistanceMeter::Cosines& DistanceMeter::longitudeDifference(std::size_t index,
                                                                 std::string_view locator) {
    Cosines& entry = longitudes_.at(index);
    if (!entry.known) {
        entry.cos = std::cos((from_.longitude - locatorToGeoPoint(locator).longitude) * kDegree);
        entry.known = true;
    }
    return entry;
}

const DistanceMeter::Cosines& DistanceMeter::latitude(std::size_t index, std::string_view locator) {
    Cosines& entry = latitudes_.at(index);
    if (!entry.known) {
        const double latitude = locatorToGeoPoint(locator).latitude;
        entry.cos = std::cos(kDegree * latitude);
        entry.sin = std::sin(kDegree * latitude);
        entry.known = true;
    }
    return entry;
}

double DistanceMeter::kmTo(std::string_view locator) {
    // Field, square and sub-square digits as one index each for longitude and latitude. The
    // coordinates themselves are only worked out the first time an index is met.
    const auto indexOf = [&](std::size_t field) {
        return static_cast<std::size_t>(locator[field] - 'A') * 240 +
               static_cast<std::size_t>(locator[field + 2] - '0') * 24 +
               static_cast<std::size_t>(locator[field + 4] - 'A');
    };
    const double cosDifference = longitudeDifference(indexOf(0), locator).cos;
    const Cosines& toLatitude = latitude(indexOf(1), locator);
    return kmFromTerms(cosDifference, cosFromLatitude_, toLatitude.cos, toLatitude.sin,
                       sinFromLatitude_);
}

}  // namespace vhfedi
