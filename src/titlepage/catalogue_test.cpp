// The title page catalogue: the prompts that are easy to get wrong, the entry rules, the EDI
// keys and the band table.
#include "titlepage/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace vhfedi {
namespace {

TEST(TitleFieldCatalogue, PromptsWithUnusualEndsStandExactly) {
    struct Case {
        int number;
        const char* prompt;
    } cases[] = {
        {1, "NAZEV ZAVODU"},
        {5, "SOUTEZNI WW LOKATOR "},
        {6, "NESTANDARDNI KOD (DOK, STATE, CLASS atd."},
        {7, "SOUTEZNI QTH (NAZEV, KOTA,pripadne MESTO"},
        {19, "TELEFON  odpovedneho operatora"},
        {21, "E-MAIL   odpovedneho operatora"},
        {31, "NASOBIC ZA PASMO (neni-li, <ENTER)"},
        {43, "NASOBIC za nove zeme (neni-li, <ENTER>) "},
        {48, "ODX (vzdalenost km, jen cislo)"},
        {49, "POZNAMKY K ZAVODU, DOPLNKY A VYSVETLIVKY (zapis ukoncete 2x ENTER)"},
    };
    // The number in the message tells which prompt differs, as the cases share this line.
    for (const auto& c : cases) EXPECT_EQ(titleField(c.number).prompt, c.prompt) << c.number;
}

TEST(TitleFieldCatalogue, EntryRulesBelongToTheirFieldsOnly) {
    // These numbers are listed apart from the catalogue, so moving a field or switching its helper
    // between plain and upperCased fails the test until the set is changed too.
    const std::set<int> upperCased{4, 5, 11, 13, 18, 20, 22, 23, 46, 47};
    const std::set<int> numbers{25, 28, 29, 48};
    // Every field is visited, not just the special ones, so a rule set on a field that should not
    // have it is found as well.
    for (int n = 1; n <= kTitleFieldCount; ++n) {
        const TitleField& field = titleField(n);
        EXPECT_EQ(field.number, n);
        EXPECT_FALSE(field.prompt.empty()) << n;
        EXPECT_EQ(field.upperCase, upperCased.count(n) == 1) << n;
        EXPECT_EQ(field.showsBandTable, n == 10) << n;
        // The expected lengths are unsigned to match std::size_t and avoid a signed comparison.
        EXPECT_EQ(field.minLength, n == 10 ? 6u : 0u) << n;
        EXPECT_EQ(field.isRemarks, n == 49) << n;
        const ValueForm form = n == 2 || n == 3        ? ValueForm::Date
                               : n == 5                ? ValueForm::Locator
                               : numbers.count(n) == 1 ? ValueForm::Number
                                                       : ValueForm::Free;
        EXPECT_EQ(field.form, form) << n;
    }
    EXPECT_EQ(maxValueLength, 75u);
    // 0 and 50 are the nearest numbers outside the range on either side.
    EXPECT_THROW(titleField(0), std::out_of_range);
    EXPECT_THROW(titleField(50), std::out_of_range);
}

// The codes on either side of each edge of the allowed ranges, and letters with diacritics in
// the 8-bit code pages (Latin-1 and Latin-2 e acute, Latin-2 C caron).
TEST(TitleFieldCatalogue, AllowsPrintableAsciiLineFeedAndFormFeedOnly) {
    // Codes are held as int so that values above 127 stay positive and a failure prints the
    // number, not an unprintable character.
    const std::pair<int, bool> cases[] = {
        {0, false},   {9, false},   {10, true},    {11, false},   {12, true},   {13, false},
        {31, false},  {32, true},   {'0', true},   {'A', true},   {'z', true},  {'~', true},
        {127, false}, {128, false}, {0xC8, false}, {0xE9, false}, {255, false},
    };
    for (const auto& [code, allowed] : cases) {
        EXPECT_EQ(isAllowedCharacter(static_cast<unsigned char>(code)), allowed) << code;
    }
}

TEST(EdiKeys, SixCharactersEndingInEqualsWithTheirOwnLetterCase) {
    // The set holds views, not copies; this works because the key texts are literals that outlive
    // it.
    std::set<std::string_view> seen;
    for (int k = 1; k <= kEdiKeyCount; ++k) {
        const EdiKey& key = ediKey(k);
        EXPECT_EQ(key.number, k);
        EXPECT_EQ(key.text.size(), 6u) << k;
        EXPECT_TRUE(key.text.ends_with('=')) << k;
        seen.insert(key.text);
    }
    // Duplicates would collapse in the set, so 36 entries prove that all keys differ.
    EXPECT_EQ(seen.size(), 36u);
    EXPECT_EQ(ediKey(1).text, "TName=");
    EXPECT_EQ(ediKey(8).text, "PSect=");
    EXPECT_EQ(ediKey(9).text, "PBand=");
    // Letter case is part of the key: "SPOWE=" would have the right length and ending and would
    // pass the loop above.
    EXPECT_EQ(ediKey(23).text, "SPowe=");
    EXPECT_EQ(ediKey(36).text, "CODXC=");
    EXPECT_THROW(ediKey(37), std::out_of_range);
}

TEST(BandTableLines, WidthsAndDesignationsThatFieldTenAccepts) {
    const BandTable& table = bandTable();
    EXPECT_EQ(table.heading, "    PASMO             PBand");
    EXPECT_EQ(table.bands.front(), "  50 -   54  MHz  =   50 MHz");
    EXPECT_EQ(table.bands[3], "1240 - 1300  MHz  =  1,3 GHz");
    // In this row the "=" stands one column earlier than in the first, with an extra blank after
    // it that keeps the width at 28.
    EXPECT_EQ(table.bands[7], "24,0 - 24,25 GHz =    24 GHz");
    EXPECT_EQ(table.bands.back(), "241  - 248   GHz  =  248 GHz");
    for (std::string_view band : table.bands) {
        EXPECT_EQ(band.size(), 28u) << band;
        // The designation the operator types: what follows "=" without its leading blanks.
        std::string_view designation = band.substr(band.find('=') + 1);
        // There must be a non-blank after the "=", or the search would return npos and the prefix
        // would exceed the view. For the 1240 MHz row this leaves "1,3 GHz", seven characters.
        designation.remove_prefix(designation.find_first_not_of(' '));
        // Ties the table to the entry rule: raising the minimum length of field 10 above 6 would
        // shut out "50 MHz", which the table itself offers.
        EXPECT_GE(designation.size(), titleField(10).minLength) << band;
    }
}

}  // namespace
}  // namespace vhfedi
