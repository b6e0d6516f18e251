// The bands of a log: how a band field is named and compared, which names `vhfedi --band` takes,
// and the count of QSO lines per band.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/qso_record.h"

namespace vhfedi {

// The longest band name: a band field's width.
inline constexpr std::size_t kBandNameLength = 5;
using BandName = FixedText<kBandNameLength>;

// The band as every part of a run compares bands: the band field without its blanks, letters
// upper-cased. A prefix of 2 ("  144") and one of 144 ("144  ") are one band, "1gh" is "1GH".
// The band filter, the bands counted for the notice and the question, and the designation
// offered for field 10 all take a band by this name.
BandName bandName(std::string_view bandField);

// Whether `vhfedi --band` can name the band: 1 to 5 characters, each a digit, a letter or ".".
bool isNameableBand(std::string_view band);

// The QSOs of one band: its name and their count.
struct BandCount {
    std::string band;
    std::int64_t qsos = 0;
    friend bool operator==(const BandCount&, const BandCount&) = default;
};

// The bands of a run of QSO lines, in the order the lines first have them.
class BandTally {
public:
    // Counts one QSO line by its band field. Most lines share the band field of the line before,
    // which is compared as it stands: a log of 10^6 lines names its bands a few times only.
    void add(const BandName& bandField) {
        if (!counts_.empty() && bandField == lastField_) {
            ++counts_[current_].qsos;
            return;
        }
        addAnother(bandField);
    }

    const std::vector<BandCount>& counts() const { return counts_; }

private:
    void addAnother(const BandName& bandField);

    std::vector<BandCount> counts_;
    std::size_t current_ = 0;  // in counts_: the band of the line before
    BandName lastField_;       // the band field of the line before
};

}  // namespace vhfedi
