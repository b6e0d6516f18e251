// The constant catalogue of the EDI title page: the 49 fields with their prompts and entry
// rules, the 36 EDI header keys and the band table shown with the band field.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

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

// Eight digits YYYYMMDD that name a day of the calendar, in the years 1900 to 2099.
bool isCalendarDate(std::string_view yyyymmdd);
// Whether the month (1 to 12) of the year has the day, in the Gregorian calendar.
bool isCalendarDay(int year, int month, int day);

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

// The key with this number (1 to 36).
const EdiKey& ediKey(int number);

// The bands the operator chooses from for field 10, each with its designation after the "=".
struct BandTable {
    std::string_view heading;
    std::array<std::string_view, 12> bands;
};

const BandTable& bandTable();

}  // namespace vhfedi
