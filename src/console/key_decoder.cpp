// The terminal byte stream decoded into keys, one byte at a time.
#include "console/key_decoder.h"

#include <array>

namespace vhfedi {
namespace {

constexpr unsigned char kEscapeByte = 27;
// Longer than any key's sequence: whatever grows past it is skipped to its final byte.
constexpr std::size_t kMaxSequenceLength = 32;

// The scan code of a final byte that means the same after CSI and after SS3, 0 for none.
unsigned char cursorOrFunctionKey(unsigned char finalByte) {
    switch (finalByte) {
        case 'A':
            return scan::kUp;
        case 'B':
            return scan::kDown;
        case 'C':
            return scan::kRight;
        case 'D':
            return scan::kLeft;
        case 'H':
            return scan::kHome;
        case 'F':
            return scan::kEnd;
        case 'P':
            return scan::kF1;
        case 'Q':
            return scan::kF1 + 1;
        case 'R':
            return scan::kF1 + 2;
        case 'S':
            return scan::kF1 + 3;
        default:
            return 0;
    }
}

// The scan codes of CSI n ~ by n (0 for none).
constexpr std::array<unsigned char, 25> kTildeKeys = {
    0,
    scan::kHome,      // 1
    scan::kInsert,    // 2
    scan::kDelete,    // 3
    scan::kEnd,       // 4
    scan::kPageUp,    // 5
    scan::kPageDown,  // 6
    scan::kHome,      // 7
    scan::kEnd,       // 8
    0,
    0,
    scan::kF1,      // 11
    scan::kF1 + 1,  // 12
    scan::kF1 + 2,  // 13
    scan::kF1 + 3,  // 14
    scan::kF1 + 4,  // 15
    0,
    scan::kF1 + 5,  // 17
    scan::kF1 + 6,  // 18
    scan::kF1 + 7,  // 19
    scan::kF1 + 8,  // 20
    scan::kF1 + 9,  // 21
    0,
    scan::kF11,  // 23
    scan::kF12,  // 24
};

bool isParameterText(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > ';') return false;  // digits and the separators ':' and ';'
    }
    return true;
}

// The first parameter of a sequence (0 when there is none).
unsigned firstParameter(std::string_view text) {
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 1000) break;
    }
    return value;
}

}  // namespace

KeyDecoder::KeyDecoder(unsigned char eraseCharacter)
    : backspaceByte_(eraseCharacter == keys::kBackspace ? keys::kBackspace : keys::kCtrlBackspace) {
}

void KeyDecoder::feed(std::string_view bytes) {
    for (char c : bytes) feedByte(static_cast<unsigned char>(c));
}

void KeyDecoder::timeOut() {
    if (sequence_.size() == 1) emitCharacter(kEscapeByte);
    sequence_.clear();
    overlong_ = false;
}

Key KeyDecoder::takeKey() {
    if (keys_.empty()) return {};
    Key key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void KeyDecoder::feedByte(unsigned char byte) {
    if (!sequence_.empty()) {
        feedSequence(byte);
    } else if (byte == 0) {
        // Ctrl+Space and the like: taken as a key it would read as the start of a two-character
        // key, so it is dropped.
    } else if (byte == kEscapeByte) {
        sequence_.assign(1, static_cast<char>(byte));
    } else if (byte == keys::kBackspace || byte == keys::kCtrlBackspace) {
        emitCharacter(byte == backspaceByte_ ? keys::kBackspace : keys::kCtrlBackspace);
    } else {
        emitCharacter(byte);
    }
}

void KeyDecoder::feedSequence(unsigned char byte) {
    if (sequence_.size() == 1) {
        if (byte == '[' || byte == 'O') {
            sequence_.push_back(static_cast<char>(byte));
            return;
        }
        emitCharacter(kEscapeByte);
        sequence_.clear();
        feedByte(byte);
        return;
    }
    if (byte >= 0x20 && byte <= 0x3F) {  // parameter and intermediate bytes
        if (sequence_.size() >= kMaxSequenceLength) {
            overlong_ = true;
        } else {
            sequence_.push_back(static_cast<char>(byte));
        }
        return;
    }
    if (byte >= 0x40 && byte <= 0x7E) {
        if (sequence_ == "\x1b[" && byte == '[') {  // the Linux console's F1-F5 follow
            sequence_.push_back(static_cast<char>(byte));
            return;
        }
        finishSequence(byte);
        sequence_.clear();
        overlong_ = false;
        return;
    }
    // A control or 8-bit byte cannot be part of a sequence: the sequence so far is dropped and
    // the byte counts on its own (a new Escape, Enter, ...).
    sequence_.clear();
    overlong_ = false;
    feedByte(byte);
}

void KeyDecoder::finishSequence(unsigned char finalByte) {
    if (overlong_) return;
    const std::string_view body = std::string_view(sequence_).substr(2);
    if (sequence_[1] == 'O') {
        if (!isParameterText(body)) return;
        if (const unsigned char code = cursorOrFunctionKey(finalByte)) {
            emitScan(code);
        } else if (finalByte == 'M') {
            emitCharacter(keys::kEnter);
        } else if (finalByte >= 'j' && finalByte <= 'y') {
            emitCharacter(finalByte - 0x40);  // the keypad's * + , - . / and digits
        }
        return;
    }
    if (body == "[") {
        if (finalByte >= 'A' && finalByte <= 'E') emitScan(scan::kF1 + (finalByte - 'A'));
        return;
    }
    if (!isParameterText(body)) return;  // private and intermediate forms are no keys
    if (finalByte == '~') {
        const unsigned number = firstParameter(body);
        if (number < kTildeKeys.size() && kTildeKeys[number] != 0) emitScan(kTildeKeys[number]);
    } else if (finalByte == 'Z') {
        emitScan(scan::kShiftTab);
    } else if (const unsigned char code = cursorOrFunctionKey(finalByte)) {
        emitScan(code);
    }
}

void KeyDecoder::emitScan(unsigned char code) {
    keys_.push_back(scanKey(code));
}

}  // namespace vhfedi
