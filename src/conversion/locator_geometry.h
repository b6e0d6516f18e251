// Maidenhead locators as coordinates, and the great-circle distance between two of them.
#pragma once

#include <string_view>
#include <vector>

#include "textfiles/text.h"

namespace vhfedi {

// Degrees, east and north positive.
struct GeoPoint {
    double longitude = 0.0;
    double latitude = 0.0;
};

// The centre of the sub-square named by the first six characters. The characters are not
// checked: whatever six codes the text holds go through the same formulas. A shorter text
// counts its missing characters as code 0.
GeoPoint locatorToGeoPoint(std::string_view locator);

// Kilometres along the great circle, 111.2 km per degree of arc.
double distanceKm(const GeoPoint& from, const GeoPoint& to);

// distanceKm from one fixed point to well-formed locators, bit for bit, for a whole log. A
// sub-square centre has one of 4,320 longitudes and one of 4,320 latitudes: the cosine of each
// longitude difference and the cosine and sine of each latitude are taken the first time they
// are needed and kept, the fixed point's once. What is left per QSO is the square root and the
// arc tangent. About 140 KB, whatever the length of the log.
class DistanceMeter {
public:
    explicit DistanceMeter(const GeoPoint& from);

    // The locator must be well-formed (isWellFormedLocator).
    double kmTo(std::string_view locator);

private:
    static constexpr int kCentres = 18 * 10 * 24;
    struct Cosines {
        bool known = false;
        double cos = 0.0;
        double sin = 0.0;
    };
    // The terms for the sub-square of `index`, worked out from `locator` on first use.
    const Cosines& longitudeDifference(std::size_t index, std::string_view locator);
    const Cosines& latitude(std::size_t index, std::string_view locator);

    GeoPoint from_;
    double cosFromLatitude_;
    double sinFromLatitude_;
    std::vector<Cosines> longitudes_;  // by the index of the sub-square's longitude
    std::vector<Cosines> latitudes_;
};

}  // namespace vhfedi
