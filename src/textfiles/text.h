// Text forms of everything the tool writes: number items, digit fields, fixed-width fields,
// and the small string functions the stages use. Strings are 8-bit text; positions count from 1.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vhfedi {

// The line of 71 blanks after every QSO line of the European VHF log and after the last row of
// a full dupe sheet page.
inline constexpr std::string_view kBlankLine =
    "                                                                       ";
static_assert(kBlankLine.size() == 71);

// Rounds to the nearest whole number, halves to the even neighbour.
double roundHalfEven(double value);

// Rounds halves to even and stores the result in a 16-bit integer; error 6 when it does not fit.
int16_t toInteger16(double value);

// A whole number as a number item: a blank (or "-"), the digits, a blank. " 17 ", "-3 ".
std::string numberItem(double value);

// The number item without its blanks: "17", "-3".
std::string numberText(double value);

// The value rounded to a whole number, right-aligned in `width` columns; a wider value prints
// whole.
std::string digitField(double value, int width);

// `value` cut or blank-padded on the right to exactly `width` characters.
std::string fixedWidth(std::string_view value, std::size_t width);

// Up to `count` characters from position `start` (1-based); empty past the end.
std::string mid(std::string_view text, std::size_t start, std::size_t count = std::string::npos);

// A letter a to z becomes A to Z; every other byte, 128 to 255 too, stays as it is.
constexpr char upperByte(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string upper(std::string_view text);

// Blanks (code 32 only) removed on one side.
std::string trimLeft(std::string_view text);
std::string trimRight(std::string_view text);
std::string trim(std::string_view text);

// '0' to '9'.
constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// One digit or more, and nothing else: 0042.
bool isDigits(std::string_view text);
// The number that digits alone write (0042 is 42); nothing for any other text, and for a
// number past `largest`.
std::optional<std::uint64_t> digitsValue(
    std::string_view text, std::uint64_t largest = std::numeric_limits<std::uint64_t>::max());
// Digits, or digits, one decimal separator (',' or '.') and digits: 300, 1,5, 0.5.
bool isDecimalNumber(std::string_view text);

// Bytes 0 to 31 and 127: they act on a terminal instead of showing. Each place that shows text
// from a file has its own stand-in for them.
constexpr bool isControlByte(unsigned char c) {
    return c < 32 || c == 127;
}

// A full locator: exactly six characters, 1-2 in A..R, 3-4 in 0..9, 5-6 in A..X (upper case
// only; upper() first where small letters are taken).
bool isWellFormedLocator(std::string_view locator);

// Leading blanks skipped, then the longest decimal number at the start (sign, digits, point,
// exponent); 0 when none.
double value(std::string_view text);

std::string space(std::size_t count);
std::string repeat(std::size_t count, int characterCode);

}  // namespace vhfedi
