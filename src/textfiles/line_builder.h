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

#include "textfiles/printer.h"

namespace vhfedi {

// `count` characters from `in` to `out`. The fields of a line are a few characters each, its
// fixed texts a few dozen: up to 128 go as two fixed-size copies that overlap in the middle,
// without a library call or a loop per character.
inline void copyFew(char* out, const char* in, std::size_t count) {
    if (count > 128) {
        std::memcpy(out, in, count);
    } else if (count >= 64) {
        std::memcpy(out, in, 64);
        std::memcpy(out + count - 64, in + count - 64, 64);
    } else if (count >= 32) {
        std::memcpy(out, in, 32);
        std::memcpy(out + count - 32, in + count - 32, 32);
    } else if (count >= 16) {
        std::memcpy(out, in, 16);
        std::memcpy(out + count - 16, in + count - 16, 16);
    } else if (count >= 8) {
        std::memcpy(out, in, 8);
        std::memcpy(out + count - 8, in + count - 8, 8);
    } else if (count >= 4) {
        std::memcpy(out, in, 4);
        std::memcpy(out + count - 4, in + count - 4, 4);
    } else if (count > 0) {
        out[0] = in[0];
        out[count / 2] = in[count / 2];
        out[count - 1] = in[count - 1];
    }
}

// Whether two short texts are equal, compared as copyFew copies: the fields compared from QSO
// to QSO (date, hour) are a few characters, too few for a library call to pay.
inline bool equalFew(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const auto same = [&](std::size_t at, std::size_t width) {
        return std::memcmp(a.data() + at, b.data() + at, width) == 0;
    };
    if (n > 16) return a == b;
    if (n >= 8) return same(0, 8) && same(n - 8, 8);
    if (n >= 4) return same(0, 4) && same(n - 4, 4);
    if (n > 0) return a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1];
    return true;
}

// The decimal digits of `value`, a '-' before them when it is negative, written backwards from
// `end`, no further down than `first`: a value too wide keeps its last digits. Returns where
// they begin.
inline char* digitsBackwards(char* first, char* end, std::int64_t value) {
    const bool negative = value < 0;
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char* next = end;
    do {
        *--next = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && next != first);
    if (negative && next != first) *--next = '-';
    return next;
}

// A stretch of N characters of a line whose layout is fixed, room made for all of them at once.
// The columns are template arguments, so every write is checked against the stretch when the
// code is compiled, not once per field when it runs; the caller checks once per line that the
// texts are as wide as their fields.
template <std::size_t N>
class FixedColumns {
public:
    explicit FixedColumns(char* out) : out_(out) {}

    void blank() { std::memset(out_, ' ', N); }
    // All N characters from a text of the line's layout.
    void fill(const char (&pattern)[N + 1]) { std::memcpy(out_, pattern, N); }
    // The first Width characters of `text`, which must hold them, into the columns from Column
    // (counted from 1) on.
    template <std::size_t Column, std::size_t Width>
    void put(std::string_view text) {
        static_assert(Column >= 1 && Column - 1 + Width <= N);
        assert(text.size() >= Width);
        std::memcpy(out_ + (Column - 1), text.data(), Width);
    }
    // A whole number right-aligned in the Width columns from Column on, blanks before it. A
    // value too wide keeps its last digits: the caller checks that it fits.
    template <std::size_t Column, std::size_t Width>
    void digits(std::int64_t value) {
        static_assert(Column >= 1 && Column - 1 + Width <= N && Width > 0);
        char* const first = out_ + (Column - 1);
        std::memset(first, ' ', Width);
        digitsBackwards(first, first + Width, value);
    }

private:
    char* out_;
};

// Whether `value` prints in `width` columns, its sign included. With a constant width the
// bounds are constants: two comparisons.
constexpr bool fitsDigits(std::int64_t value, std::size_t width) {
    if (width == 0) return false;
    if (width >= 19) return true;
    std::int64_t below = 1;  // 10 to the power width - 1
    for (std::size_t i = 1; i < width; ++i) below *= 10;
    return value > -below && value < below * 10;
}
static_assert(fitsDigits(99999, 5) && !fitsDigits(100000, 5));
static_assert(fitsDigits(-9999, 5) && !fitsDigits(-10000, 5) && !fitsDigits(0, 0));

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
    // Writes one line into a buffer from index `from` on, leaving what stands before it and
    // the buffer's size as they are: the caller takes the line as the size() characters from
    // `from` (a file's buffer, say, that counts what it holds itself). `room` as above; the
    // buffer grows when a line needs more.
    struct InPlace {};
    LineBuilder(std::string& buffer, std::size_t from, std::size_t room, InPlace)
        : line_(buffer), start_(from), keepSize_(true) {
        if (line_.size() < from + room) line_.resize(from + room);
        next_ = line_.data() + from;
        end_ = line_.data() + line_.size();
    }
    LineBuilder(const LineBuilder&) = delete;
    LineBuilder& operator=(const LineBuilder&) = delete;
    // A builder left unfinished leaves the string holding its working room: a bug in the caller
    // (unless an exception is on its way out).
    ~LineBuilder() { assert(finished_ || std::uncaught_exceptions() > 0); }

    LineBuilder& text(std::string_view text) {
        copyFew(room(text.size()), text.data(), text.size());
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
        // Fields are a few characters wide: copyFew and a plain loop beat library calls here.
        const std::size_t length = text.size() < width ? text.size() : width;
        copyFew(out, text.data(), length);
        for (std::size_t i = length; i < width; ++i) out[i] = ' ';
        return *this;
    }
    // The text cut to `width` characters over the ones already written from column `column`
    // (counted from 1) on; the rest of those columns keep what they hold. The columns must lie
    // within the line written so far.
    LineBuilder& overwrite(std::size_t column, std::string_view text, std::size_t width) {
        if (column < 1 || column - 1 + width > size()) std::abort();  // a bug in the caller
        char* out = line_.data() + start_ + (column - 1);
        copyFew(out, text.data(), text.size() < width ? text.size() : width);
        return *this;
    }
    // The next N characters, room made for them at once.
    template <std::size_t N>
    FixedColumns<N> columns() {
        return FixedColumns<N>(room(N));
    }
    // A whole number right-aligned in `width` columns; a wider one prints whole.
    LineBuilder& digits(std::int64_t value, std::size_t width) {
        char buffer[kMaxDigits];
        char* const end = buffer + sizeof buffer;
        const char* const first = digitsBackwards(buffer, end, value);
        const auto size = static_cast<std::size_t>(end - first);
        if (size < width) blanks(width - size);
        return text(std::string_view(first, size));
    }

    // The characters written so far.
    std::size_t size() const { return used() - start_; }
    // The line written so far.
    std::string_view written() const { return {line_.data() + start_, size()}; }

    // Ends the line: the string becomes exactly what was written (in place: the buffer keeps
    // its size).
    void finish() {
        if (!keepSize_ && size() != line_.size()) line_.resize(size());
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
        const std::size_t used = this->used();
        const std::size_t needed = used + count;
        line_.resize(needed > 2 * line_.size() ? needed : 2 * line_.size());
        next_ = line_.data() + used;
        end_ = line_.data() + line_.size();
    }
    // The characters of the string up to the end of the line written so far.
    std::size_t used() const { return static_cast<std::size_t>(next_ - line_.data()); }

    std::string& line_;
    std::size_t start_ = 0;  // where the line begins in the string
    bool keepSize_ = false;
    char* next_;
    char* end_;
    bool finished_ = false;
};

// `out` becomes the text cut or blank-padded on the right to exactly `width` characters.
inline void assignFixed(std::string& out, std::string_view text, std::size_t width) {
    LineBuilder(out, width).fixed(text, width).finish();
}

// A line for a printer, written through a LineBuilder straight into the printer's buffer when
// it has one, else into `scratch` and printed whole; print() then ends the line. The bulk of a
// log is written once this way instead of built and copied.
class PrintedLine {
public:
    PrintedLine(Printer& out, std::string& scratch, std::size_t room)
        : out_(out),
          buffer_(out.lineBuffer(from_)),
          builder_(buffer_ ? *buffer_ : scratch, from_, room, LineBuilder::InPlace{}) {}

    LineBuilder& builder() { return builder_; }

    void print() {
        builder_.finish();
        if (buffer_) {
            out_.endLineInBuffer(from_ + builder_.size());
        } else {
            out_.printLine(builder_.written());
        }
    }

private:
    Printer& out_;
    std::size_t from_ = 0;
    std::string* buffer_;
    LineBuilder builder_;
};

}  // namespace vhfedi
