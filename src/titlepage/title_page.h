// The title page values in memory: what the operator confirmed for fields 1 to 48.
#pragma once

#include <array>
#include <stdexcept>
#include <string>

#include "titlepage/catalogue.h"

namespace vhfedi {

// The working file on disk carries the values to the EDI header; of the values in memory the run
// reads only a few (the callsign names the EDI file).
class TitlePage {
public:
    // The fields the run fills or reads itself.
    static constexpr int kFirstDayField = 2;
    static constexpr int kSecondDayField = 3;
    static constexpr int kCallsignField = 4;  // names the EDI file
    static constexpr int kOwnLocatorField = 5;
    static constexpr int kBandField = 10;
    static constexpr int kQsoCountField = 30;
    static constexpr int kPointsField = 32;
    static constexpr int kOdxCallField = 46;
    static constexpr int kOdxLocatorField = 47;
    static constexpr int kOdxPointsField = 48;

    // The confirmed value of field 1 to 48; empty until it is confirmed. Field 49 (the remarks)
    // never holds one.
    const std::string& value(int field) const { return values_[index(field)]; }
    void setValue(int field, std::string value) { values_[index(field)] = std::move(value); }

private:
    static std::size_t index(int field) {
        if (field < 1 || field > kTitleFieldCount) throw std::out_of_range("title page field");
        return static_cast<std::size_t>(field);
    }

    std::array<std::string, kTitleFieldCount + 1> values_{};  // by field number; 0 unused
};

}  // namespace vhfedi
