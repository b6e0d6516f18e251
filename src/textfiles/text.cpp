// Text forms and string functions.
#include "textfiles/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "textfiles/runtime_error.h"

namespace vhfedi {

// Turns numbers into text and text into numbers, and holds the small string helpers. Numbers on
// their way out pass through roundHalfEven and numberText, on which numberItem and digitField
// build, so rounding and the overflow error are the same for both. On the way in, value() takes
// the number at the start of a text and ignores the rest, while isDigits, digitsValue and
// isDecimalNumber accept a text only as a whole.
double roundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    return std::nearbyint(value);  // the default rounding mode rounds halves to even
}

int16_t toInteger16(double value) {
    const double rounded = roundHalfEven(value);
    // Written as a negated range test so that NaN, for which every comparison is false, also ends
    // in the error. The rounded value is tested: 32767.5 becomes 32768 and fails, -32768.5 becomes
    // -32768 and fits.
    if (!(rounded >= std::numeric_limits<int16_t>::min() &&
          rounded <= std::numeric_limits<int16_t>::max())) {
        throw RuntimeError(kOverflow);
    }
    return static_cast<int16_t>(rounded);
}

std::string numberText(double value) {
    const double rounded = roundHalfEven(value);
    // The limit lies just below 2^63, about 9.22e18, so the cast to long long below is defined.
    // The cast also drops the sign of a negative zero: -0.4 gives "0", not "-0".
    if (!std::isfinite(rounded) || std::fabs(rounded) >= 9.0e18) {
        throw RuntimeError(kOverflow);
    }
    const auto whole = static_cast<long long>(rounded);
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, whole);
    (void)ec;
    return std::string(buffer, end);
}

std::string numberItem(double value) {
    std::string digits = numberText(value);
    if (digits.front() == '-') return digits + ' ';
    return ' ' + digits + ' ';
}

std::string digitField(double value, int width) {
    std::string digits = numberText(value);
    // Besides keeping a wide number whole, this return keeps the subtraction below from wrapping,
    // for a zero or negative width too.
    if (static_cast<int>(digits.size()) >= width) return digits;
    return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

std::string fixedWidth(std::string_view value, std::size_t width) {
    std::string field(value.substr(0, width));
    field.resize(width, ' ');
    return field;
}

std::string mid(std::string_view text, std::size_t start, std::size_t count) {
    // Start 0 must be caught here, since start - 1 would wrap. mid("ABCDE", 2, 3) is "BCD"; a
    // count past the end is cut by substr.
    if (start < 1 || start > text.size()) return {};
    return std::string(text.substr(start - 1, count));
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = upperByte(c);
    return result;
}

std::string trimLeft(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first));
}

std::string trimRight(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    if (last == std::string_view::npos) return {};
    return std::string(text.substr(0, last + 1));
}

std::string trim(std::string_view text) {
    return trimLeft(trimRight(text));
}

double value(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t begin = i;
    // Tests the bounds before the byte, so the scan can ask about a position past the end.
    const auto digitAt = [&](std::size_t k) { return k < text.size() && isDigit(text[k]); };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (digitAt(i)) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (digitAt(i)) ++i, ++digits;
    }
    // Digits on both sides of the point count together: ".5" and "5." are numbers, "-." is not.
    if (digits == 0) return 0.0;
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        // An exponent counts only with a digit in it. For "12E+" end stays behind "12" and the
        // result is 12.
        if (digitAt(j)) {
            while (digitAt(j)) ++j;
            end = j;
        }
    }
    std::string number(text.substr(begin, end - begin));
    // from_chars knows neither 'd' as an exponent letter nor a leading '+', so both are changed
    // first: "+1.5D2" becomes "1.5e2", which is 150.
    for (char& c : number) {
        if (c == 'd' || c == 'D') c = 'e';
    }
    if (number.front() == '+') number.erase(0, 1);
    double result = 0.0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), result);
    (void)ptr;
    // A number beyond double, such as "1e999", is error 6.
    if (ec == std::errc::result_out_of_range) throw RuntimeError(kOverflow);
    return result;
}

bool isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

std::optional<std::uint64_t> digitsValue(std::string_view text, std::uint64_t largest) {
    if (!isDigits(text)) return std::nullopt;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Leading zeros do no harm, but a number past 64 bits makes from_chars report an error, and
    // that gives nothing as well.
    if (error != std::errc() || end != text.data() + text.size() || number > largest) {
        return std::nullopt;
    }
    return number;
}

bool isDecimalNumber(std::string_view text) {
    const std::size_t separator = text.find_first_of(",.");
    if (separator == std::string_view::npos) return isDigits(text);
    // Both halves need a digit, so "5." and ".5" fail. In "1.2.3" the second point is left in the
    // tail "2.3" and fails there.
    return isDigits(text.substr(0, separator)) && isDigits(text.substr(separator + 1));
}

bool isWellFormedLocator(std::string_view locator) {
    const auto within = [](char c, char first, char last) { return c >= first && c <= last; };
    // The length is tested first; the indexing after it relies on six characters being there.
    return locator.size() == 6 && within(locator[0], 'A', 'R') && within(locator[1], 'A', 'R') &&
           isDigit(locator[2]) && isDigit(locator[3]) && within(locator[4], 'A', 'X') &&
           within(locator[5], 'A', 'X');
}

std::string space(std::size_t count) {
    return std::string(count, ' ');
}

std::string repeat(std::size_t count, int characterCode) {
    return std::string(count, static_cast<char>(characterCode));
}

}  // namespace vhfedi
