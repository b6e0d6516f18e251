// Band names: the band filter of a band run as a table of the log's band prefixes against the
// names --band takes, the names --band can give, and the count per band.
#include "conversion/bands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/n6tr_reader.h"

namespace vhfedi {
namespace {

TEST(BandFilter, PrefixesAgainstBandNames) {
    // A QSO line is taken when its band field, after the band mapping, names the band that
    // --band names; both go through bandName.
    const std::vector<std::string> bandValues{"144", "50",  "432", "1GH", "10G",
                                              "1gh", "10g", "2",   "6"};
    struct Case {
        const char* prefix;
        const char* takenBy;  // the band values that take the line, by bandName
    } cases[] = {
        {"2", "144"},   {"144", "144"}, {"6", "50"},    {"50", "50"},
        {"432", "432"}, {"1GH", "1GH"}, {"1gh", "1GH"}, {"10G", "10G"},
        {"10g", "10G"}, {"1/2", ""},    {"222", ""},
    };
    for (const Case& c : cases) {
        const BandName field = bandName(mapBand(c.prefix));
        for (const std::string& value : bandValues) {
            const bool taken = field == bandName(value);
            EXPECT_EQ(taken, bandName(value) == std::string_view(c.takenBy))
                << "prefix " << c.prefix << ", --band " << value;
        }
    }
}

TEST(BandName, BlanksRemovedLettersUpperCased) {
    struct Case {
        const char* field;
        const char* name;
    } cases[] = {
        {"  144", "144"}, {"144  ", "144"}, {"   50", "50"}, {"1gh  ", "1GH"},
        {"1 G H", "1GH"}, {"     ", ""},    {"", ""},        {"1/2  ", "1/2"},
    };
    for (const Case& c : cases) EXPECT_EQ(bandName(c.field), std::string_view(c.name)) << c.field;
}

TEST(NameableBand, OneToFiveDigitsLettersOrPoints) {
    for (const char* band : {"144", "1GH", "1gh", "10G", "5.7", ".", "ABCDE", "2"}) {
        EXPECT_TRUE(isNameableBand(band)) << band;
    }
    for (const char* band : {"", "ABCDEF", "1/2", "14-4", "1 4", "1\xe9", "2*", "1\x1b"}) {
        EXPECT_FALSE(isNameableBand(band)) << band;
    }
}

TEST(BandTally, CountsEachBandOnceInTheOrderOfTheLines) {
    BandTally tally;
    for (const char* field : {"432  ", "  144", "144  ", "432  ", "  144", "1gh  ", "1GH  "}) {
        tally.add(BandName() = std::string_view(field));
    }
    const std::vector<BandCount> expected{{"432", 2}, {"144", 3}, {"1GH", 2}};
    EXPECT_EQ(tally.counts(), expected);
}

}  // namespace
}  // namespace vhfedi
