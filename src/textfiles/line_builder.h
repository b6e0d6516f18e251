// Building lines in reused strings: text and blanks written in place, room made as the line
// grows.
#pragma once

#include <algorithm>
#include <cassert>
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
    }
    LineBuilder(const LineBuilder&) = delete;
    LineBuilder& operator=(const LineBuilder&) = delete;
    // A builder left unfinished leaves the string holding its working room: a bug in the caller
    // (unless an exception is on its way out).
    ~LineBuilder() { assert(finished_ || std::uncaught_exceptions() > 0); }

    LineBuilder& text(std::string_view text) {
        if (!text.empty()) std::memcpy(room(text.size()), text.data(), text.size());
        return *this;
    }
    LineBuilder& blanks(std::size_t count) {
        std::memset(room(count), ' ', count);
        return *this;
    }
    // Blanks up to column `column` (counted from 1), so that the next character goes there;
    // nothing when the line already reaches it.
    LineBuilder& blanksTo(std::size_t column) {
        return column > size_ + 1 ? blanks(column - 1 - size_) : *this;
    }

    // The characters written so far.
    std::size_t size() const { return size_; }

    // Ends the line: the string becomes exactly what was written.
    void finish() {
        line_.resize(size_);
        finished_ = true;
    }

private:
    // Where the next `count` characters go; they are counted as written.
    char* room(std::size_t count) {
        assert(!finished_);
        if (line_.size() - size_ < count) line_.resize(std::max(size_ + count, 2 * line_.size()));
        char* out = line_.data() + size_;
        size_ += count;
        return out;
    }

    std::string& line_;
    std::size_t size_ = 0;
    bool finished_ = false;
};

}  // namespace vhfedi
