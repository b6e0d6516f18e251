// Building lines in reused strings: fixed-width fields, digit fields and plain text written
// straight into place, without temporaries.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

namespace vhfedi {

// Writes one line into `line`, reusing its storage; finish() makes the line the text written.
// Every write checks its room first and makes more when the storage is short, so no caller has
// to know the longest line beforehand, and no write can land past the string.
class LineBuilder {
public:
    // `room` is the length the line usually has: no bound, only the room made at the start.
    // A string reused for lines of that length is neither grown nor cut from line to line.
    explicit LineBuilder(std::string& line, std::size_t room = 0) : line_(line) {
        if (line_.size() < room) line_.resize(room < line_.capacity() ? line_.capacity() : room);
        next_ = line_.data();
        end_ = next_ + line_.size();
    }
    LineBuilder(const LineBuilder&) = delete;
    LineBuilder& operator=(const LineBuilder&) = delete;
    // A builder left unfinished leaves the string holding its working room: a bug in the caller
    // (unless an exception is on its way out).
    ~LineBuilder() { assert(finished_ || std::uncaught_exceptions() > 0); }

    LineBuilder& text(std::string_view text) {
        char* out = room(text.size());
        if (!text.empty()) std::memcpy(out, text.data(), text.size());
        return *this;
    }
    LineBuilder& blanks(std::size_t count) {
        std::memset(room(count), ' ', count);
        return *this;
    }
    // Blanks up to column `column` (counted from 1), so that the next character goes there;
    // nothing when the line already reaches it.
    LineBuilder& blanksTo(std::size_t column) {
        const std::size_t length = size();
        return column > length + 1 ? blanks(column - 1 - length) : *this;
    }
    // The text cut or blank-padded on the right to exactly `width` characters.
    LineBuilder& fixed(std::string_view text, std::size_t width) {
        char* out = room(width);
        // Fields are a few characters wide: plain loops beat library calls here.
        const std::size_t length = text.size() < width ? text.size() : width;
        std::size_t i = 0;
        for (; i < length; ++i) out[i] = text[i];
        for (; i < width; ++i) out[i] = ' ';
        return *this;
    }
    // The text cut to `width` characters over the ones already written from column `column`
    // (counted from 1) on; the rest of those columns keep what they hold. The columns must lie
    // within the line written so far.
    LineBuilder& overwrite(std::size_t column, std::string_view text, std::size_t width) {
        if (column < 1 || column - 1 + width > size()) std::abort();  // a bug in the caller
        char* out = line_.data() + (column - 1);
        const std::size_t length = text.size() < width ? text.size() : width;
        for (std::size_t i = 0; i < length; ++i) out[i] = text[i];
        return *this;
    }
    // A whole number right-aligned in `width` columns; a wider one prints whole.
    LineBuilder& digits(std::int64_t value, std::size_t width) {
        char buffer[kMaxDigits];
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

    // The characters written so far.
    std::size_t size() const { return static_cast<std::size_t>(next_ - line_.data()); }

    // Ends the line: the string becomes exactly what was written.
    void finish() {
        if (size() != line_.size()) line_.resize(size());
        finished_ = true;
    }

private:
    // 19 digits of the largest 64-bit magnitude and a sign.
    static constexpr std::size_t kMaxDigits = 20;

    // Where the next `count` characters go; they are counted as written.
    char* room(std::size_t count) {
        assert(!finished_);
        if (static_cast<std::size_t>(end_ - next_) < count) grow(count);
        char* out = next_;
        next_ += count;
        return out;
    }
    // Rare: the first long line into a new string.
    [[gnu::noinline]] void grow(std::size_t count) {
        const std::size_t used = size();
        const std::size_t needed = used + count;
        line_.resize(needed > 2 * line_.size() ? needed : 2 * line_.size());
        next_ = line_.data() + used;
        end_ = line_.data() + line_.size();
    }

    std::string& line_;
    char* next_;
    char* end_;
    bool finished_ = false;
};

// `out` becomes the text cut or blank-padded on the right to exactly `width` characters.
inline void assignFixed(std::string& out, std::string_view text, std::size_t width) {
    LineBuilder(out, width).fixed(text, width).finish();
}

}  // namespace vhfedi
