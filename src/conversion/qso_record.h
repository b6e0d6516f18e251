// The fields of one QSO line of an N6TR log, cut by position from the line and held in
// fixed-width fields.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace vhfedi {

// A text of at most N characters held in place. The fields of a QSO are a few characters each
// and are cut anew from every line of the log: they need no heap and no growing, and a field is
// copied in one step of its constant width. With std::string fields instead, a run of 10^6
// lines without the dupe sheet took 27 % longer (whole process, one core). Every write checks
// the room left; a text that does not fit is an error (std::length_error), never a write past
// the field. Reads go through std::string_view.
template <std::size_t N>
class FixedText {
    static_assert(N < 256);

public:
    static constexpr std::size_t kCapacity = N;

    FixedText& operator=(std::string_view text) {
        clear();
        return append(text);
    }

    FixedText& clear() {
        size_ = 0;
        return *this;
    }
    FixedText& append(std::string_view text) {
        std::copy(text.begin(), text.end(), room(text.size()));
        return *this;
    }
    FixedText& appendBlanks(std::size_t count) {
        std::fill_n(room(count), count, ' ');
        return *this;
    }
    // The text cut or blank-padded on the right to exactly `width` characters.
    FixedText& appendFixed(std::string_view text, std::size_t width) {
        char* out = room(width);
        for (std::size_t k = 0; k < width; ++k) out[k] = k < text.size() ? text[k] : ' ';
        return *this;
    }
    // `*this` becomes the text cut or blank-padded on the right to exactly `width` characters.
    FixedText& assignFixed(std::string_view text, std::size_t width) {
        clear();
        return appendFixed(text, width);
    }
    // `*this` becomes the first `size` of the N characters at `chars`; all N are read.
    FixedText& assignFirst(const char* chars, std::size_t size) {
        if (size > N) throw std::length_error("text longer than its field");
        std::copy_n(chars, N, text_.data());
        size_ = static_cast<std::uint8_t>(size);
        return *this;
    }

    std::string_view view() const { return std::string_view(text_.data(), size_); }
    operator std::string_view() const { return view(); }
    std::size_t size() const { return size_; }

    friend bool operator==(const FixedText& a, const FixedText& b) { return a == b.view(); }
    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

private:
    // Where the next `count` characters go; they are counted as held.
    char* room(std::size_t count) {
        if (count > N - size_) throw std::length_error("text longer than its field");
        char* out = text_.data() + size_;
        size_ = static_cast<std::uint8_t>(size_ + count);
        return out;
    }

    std::array<char, N> text_{};
    std::uint8_t size_ = 0;
};

struct QsoRecord {
    FixedText<5> band;           // after the band mapping ("  144", "432  ")
    FixedText<6> date;           // DDMMYY
    FixedText<2> hour;           //
    FixedText<2> minute;         //
    FixedText<11> call;          // blank-padded
    FixedText<7> sentField;      // report (3), blank, serial (3 digits); or report, serial (4)
    FixedText<7> receivedField;  // the same for the received report and serial
    FixedText<6> locator;        // upper-cased, at most 6 characters (shorter on a short line)
    bool dupeMarked = false;     // the dupe mark field reads "*DUPE*"
    FixedText<4> loggedPoints;   // up to 4 characters, used when distances are not measured

    friend bool operator==(const QsoRecord&, const QsoRecord&) = default;
};

}  // namespace vhfedi
