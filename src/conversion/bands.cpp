// Band names and the count of QSO lines per band.
#include "conversion/bands.h"

#include "textfiles/text.h"

namespace vhfedi {

BandName bandName(std::string_view bandField) {
    BandName name;
    for (const char c : bandField) {
        if (c == ' ') continue;
        const char upperCased = upperByte(c);
        name.append(std::string_view(&upperCased, 1));
    }
    return name;
}

bool isNameableBand(std::string_view band) {
    if (band.empty() || band.size() > kBandNameLength) return false;
    for (const char c : band) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        // A blank is refused too: "1 4" fails here, though bandName would make it "14".
        if (!letter && !isDigit(c) && c != '.') return false;
    }
    return true;
}

void BandTally::addAnother(const BandName& bandField) {
    // Kept with its blanks and case, since add compares the next field with it unchanged.
    lastField_ = bandField;
    const BandName name = bandName(bandField);
    // "144  " after "  144" is a new field but the same band, so no search; the size test covers
    // the empty list.
    if (current_ >= counts_.size() || counts_[current_].band != name.view()) {
        current_ = 0;
        while (current_ < counts_.size() && counts_[current_].band != name.view()) ++current_;
        // For a new band current_ is already the index the added entry takes, and its 0 becomes 1
        // below.
        if (current_ == counts_.size()) counts_.push_back({std::string(name.view()), 0});
    }
    ++counts_[current_].qsos;
}

}  // namespace vhfedi
