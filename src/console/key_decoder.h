// Turns the bytes a terminal sends for key presses into the console's key codes: ordinary bytes
// as one-character keys, cursor and function keys as 0 followed by the PC scan code.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "console/console.h"

namespace vhfedi {

// PC scan codes of the keys that have no character.
namespace scan {
inline constexpr unsigned char kShiftTab = 15;
inline constexpr unsigned char kF1 = 59;  // F1 to F10 are 59 to 68
inline constexpr unsigned char kHome = 71;
inline constexpr unsigned char kUp = 72;
inline constexpr unsigned char kPageUp = 73;
inline constexpr unsigned char kLeft = 75;
inline constexpr unsigned char kRight = 77;
inline constexpr unsigned char kEnd = 79;
inline constexpr unsigned char kDown = 80;
inline constexpr unsigned char kPageDown = 81;
inline constexpr unsigned char kInsert = 82;
inline constexpr unsigned char kDelete = 83;
inline constexpr unsigned char kF11 = 133;
inline constexpr unsigned char kF12 = 134;
}  // namespace scan

// The two-character key of a scan code.
inline Key scanKey(unsigned char code) {
    return Key{'\0', static_cast<char>(code)};
}

// An incremental decoder: bytes go in as they arrive, keys come out in order. It knows no clock:
// a lone Escape and the start of an escape sequence look the same until the caller reports that
// no further byte came within a short delay (timeOut).
//
// Sequences understood: CSI A-D/H/F and SS3 A-D/H/F (arrows, Home, End), SS3 P-S and CSI 1;m P-S
// (F1-F4), CSI n~ (1/7 Home, 2 Insert, 3 Delete, 4/8 End, 5 PgUp, 6 PgDn, 11-15 F1-F5,
// 17-21 F6-F10, 23 F11, 24 F12), CSI [A-E (F1-F5 of the Linux console), CSI Z (Shift+Tab),
// SS3 M and SS3 j-y (the keypad in application mode: Enter and its characters). A modifier
// parameter (CSI 1;5A for Ctrl+Up) is ignored: the key reads as the plain key, since the tool has
// no use for modified keys and a lost key press would puzzle the operator more. Any other escape
// sequence is dropped whole. Escape followed by a byte that starts no sequence (Alt+x in most
// terminals) gives the Escape key and then that byte, so no typed key is lost.
class KeyDecoder {
public:
    // The terminal's erase character (VERASE) decides Backspace: when it is 8, byte 8 is
    // Backspace and 127 is Ctrl+Backspace; otherwise 127 is Backspace and 8 is Ctrl+Backspace.
    explicit KeyDecoder(unsigned char eraseCharacter = 127);

    void feed(std::string_view bytes);
    // No further byte came within the Escape delay: a lone Escape becomes the Escape key, an
    // escape sequence cut short is dropped.
    void timeOut();
    // True while the bytes so far may still be the start of an escape sequence.
    bool awaitingMore() const { return !sequence_.empty(); }

    bool hasKey() const { return !keys_.empty(); }
    // The oldest decoded key, or an empty key when none is ready.
    Key takeKey();

private:
    void feedByte(unsigned char byte);
    void feedSequence(unsigned char byte);
    void finishSequence(unsigned char finalByte);
    void emitScan(unsigned char code);
    void emitCharacter(unsigned char byte) { keys_.emplace_back(1, static_cast<char>(byte)); }

    unsigned char backspaceByte_;
    std::string sequence_;   // the escape sequence read so far, from its Escape byte on
    bool overlong_ = false;  // the sequence outgrew any key's and is skipped to its end
    std::deque<Key> keys_;
};

}  // namespace vhfedi
