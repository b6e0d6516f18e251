// Building lines in reused strings: fixed-width fields, digit fields and plain text written
// straight into place, without temporaries.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vhfedi {

// Writes one line into `line`, which must be given room for at most `maxLength` characters.
class LineBuilder {
public:
    // Wider than any whole number a digit field can be asked to show.
    static constexpr std::size_t kMaxDigits = 20;

    LineBuilder(std::string& line, std::size_t maxLength) : line_(line) {
        line_.resize(maxLength);
        next_ = line_.data();
    }
    LineBuilder(const LineBuilder&) = delete;
    LineBuilder& operator=(const LineBuilder&) = delete;
    ~LineBuilder() { line_.resize(static_cast<std::size_t>(next_ - line_.data())); }

    LineBuilder& text(std::string_view text) {
        std::memcpy(next_, text.data(), text.size());
        next_ += text.size();
        return *this;
    }
    LineBuilder& blanks(std::size_t count) {
        std::memset(next_, ' ', count);
        next_ += count;
        return *this;
    }
    // The text cut or blank-padded on the right to exactly `width` characters.
    LineBuilder& fixed(std::string_view text, std::size_t width) {
        // Fields are a few characters wide: plain loops beat library calls here.
        const std::size_t length = text.size() < width ? text.size() : width;
        std::size_t i = 0;
        for (; i < length; ++i) next_[i] = text[i];
        for (; i < width; ++i) next_[i] = ' ';
        next_ += width;
        return *this;
    }
    // A whole number right-aligned in `width` columns; a wider one prints whole.
    LineBuilder& digits(std::int64_t value, std::size_t width) {
        char buffer[kMaxDigits + 4];
        char* const end = buffer + sizeof buffer;
        char* first = end;
        const bool negative = value < 0;
        std::uint64_t magnitude =
            negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        do {
            *--first = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative) *--first = '-';
        const auto size = static_cast<std::size_t>(end - first);
        if (size < width) blanks(width - size);
        return text(std::string_view(first, size));
    }

private:
    std::string& line_;
    char* next_;
};

// `out` becomes the text cut or blank-padded on the right to exactly `width` characters.
inline void assignFixed(std::string& out, std::string_view text, std::size_t width) {
    LineBuilder(out, width).fixed(text, width);
}

}  // namespace vhfedi
