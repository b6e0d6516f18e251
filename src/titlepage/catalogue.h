// The constant catalogue of the EDI title page: the 49 fields with their prompts and entry
// rules, the 36 EDI header keys and the band table shown with the band field.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vhfedi {

// What a typed value must look like beyond the common rules, so that the robots take the header
// line it goes into.
enum class ValueForm {
    Free,
    Date,     // empty, or YYYYMMDD of a real calendar day in the years 1900 to 2099
    Locator,  // a full locator: A-R, A-R, 0-9, 0-9, A-X, A-X
    Number,   // empty, or digits with at most one "," or "." between digits
};

// One numbered field of the title page dialogue.
struct TitleField {
    int number;               // 1 to 49
    std::string_view prompt;  // shown exactly as it stands, blanks included
    bool upperCase;           // letters a to z of a typed value become A to Z
    bool showsBandTable;      // the band table follows the prompt
    std::size_t minLength;    // shortest typed value accepted (0: an empty value passes)
    bool isRemarks;           // the last field: no value, the remarks editor takes over
    ValueForm form = ValueForm::Free;
};

inline constexpr int kTitleFieldCount = 49;
// Fields 1 to 48 hold values; field 49 only leads into the remarks.
inline constexpr int kTitleValueCount = 48;
// No typed value of fields 1 to 48 may be longer.
inline constexpr std::size_t maxValueLength = 75;

// The field with this number (1 to 49).
const TitleField& titleField(int number);

// Whether a value, as it would be stored, has the form.
bool hasValueForm(ValueForm form, std::string_view value);

// Eight digits YYYYMMDD that name a real day, in the years 1900 to 2099, as that number: days
// order as their numbers do. Nothing for any other text. The title page, the offers from the log
// and --check all take a day by this rule.
std::optional<int> calendarDate(std::string_view yyyymmdd);

// A two-digit year as the log and the EDI records write it, with its century: 00 to 79 are
// 20yy, 80 to 99 19yy ("24" gives "2024").
std::string withCentury(std::string_view yy);

// The characters a value of fields 1 to 48 may hold: 10, 12 and 32 to 126.
constexpr bool isAllowedCharacter(unsigned char c) {
    return c == 10 || c == 12 || (c >= 32 && c <= 126);
}

// One EDI header key: six characters ending in "=".
struct EdiKey {
    int number;  // 1 to 36
    std::string_view text;
};

inline constexpr int kEdiKeyCount = 36;

// The keys by name, with their numbers: no rule writes a key's number itself.
inline constexpr int kTName = 1, kTDate = 2, kPCall = 3, kPWWLo = 4, kPExch = 5, kPAdr1 = 6,
                     kPAdr2 = 7, kPSect = 8, kPBand = 9, kPClub = 10, kRName = 11, kRCall = 12,
                     kRAdr1 = 13, kRAdr2 = 14, kRPoCo = 15, kRCity = 16, kRCoun = 17, kRPhon = 18,
                     kRHBBS = 19, kMOpe1 = 20, kMOpe2 = 21, kSTXEq = 22, kSPowe = 23, kSRXEq = 24,
                     kSAnte = 25, kSAntH = 26, kCQSOs = 27, kCQSOP = 28, kCWWLs = 29, kCWWLB = 30,
                     kCExcs = 31, kCExcB = 32, kCDXCs = 33, kCDXCB = 34, kCToSc = 35, kCODXC = 36;

// The key with this number (1 to 36).
const EdiKey& ediKey(int number);

// One band of PBand, from the lowest frequency up.
struct Band {
    std::string_view designation;  // as field 10 takes it and PBand holds it: "144 MHz"
    // The band table's line for the band up to its "=", or empty when the table does not show
    // the band.
    std::string_view frequencies;
    // The Czech robot refuses a file of a band it does not know; other robots take it.
    bool czechRobotKnowsIt;
    // The band as the log names it (the band field without blanks, upper-cased: "144", "1GH")
    // where field 10 is offered the band, or empty: the other bands are typed.
    std::string_view logBand;
    // How an ADIF log's QSO is found to be on the band, and the band field it then gets; empty
    // and zero for the bands an ADIF log is not read on. The BAND value, in any case ("2m"), and
    // without BAND the FREQ range in MHz, edges included: narrower than ADIF's bands, so that a
    // frequency outside the band plan is told rather than taken.
    std::string_view adifBand = "";
    int lowestMHz = 0;
    int highestMHz = 0;
    // The band prefix of an N6TR QSO line on the band: its band field after the band mapping is
    // the ADIF QSO's, so that both logs give the same files.
    std::string_view n6trPrefix = "";
};

// Every band --check knows, the band table's among them.
std::span<const Band> bands();

// The bands the operator chooses from for field 10: a heading, then a line for each band the
// table shows, its frequencies with the designation after the "=".
struct BandTable {
    std::string_view heading;
    std::vector<std::string> bands;
};

BandTable bandTable();

}  // namespace vhfedi
