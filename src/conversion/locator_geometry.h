// Maidenhead locators as coordinates, and the great-circle distance between two of them.
#pragma once

#include <string_view>

namespace vhfedi {

// Degrees, east and north positive.
struct GeoPoint {
    double longitude = 0.0;
    double latitude = 0.0;
};

// Exactly six characters: 1-2 in A..R, 3-4 in 0..9, 5-6 in A..X (upper case only).
bool isWellFormedLocator(std::string_view locator);

// The centre of the sub-square named by the first six characters. The characters are not
// checked: whatever six codes the text holds go through the same formulas. A shorter text
// counts its missing characters as code 0.
GeoPoint locatorToGeoPoint(std::string_view locator);

// Kilometres along the great circle, 111.2 km per degree of arc.
double distanceKm(const GeoPoint& from, const GeoPoint& to);

}  // namespace vhfedi
