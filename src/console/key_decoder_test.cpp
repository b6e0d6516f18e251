// The terminal key decoder, from tables of byte sequences and the keys they must give.
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vhfedi {
namespace {

using Keys = std::vector<Key>;

Key ch(char c) {
    return Key(1, c);
}

// Every key the decoder gives for the bytes, fed at once or one byte at a time; timeOut is
// reported after the last byte when `quiet` is set.
Keys decode(std::string_view bytes, bool quiet, unsigned char erase, bool byteByByte) {
    KeyDecoder decoder(erase);
    Keys keys;
    auto drain = [&] {
        while (decoder.hasKey()) keys.push_back(decoder.takeKey());
    };
    if (byteByByte) {
        for (char c : bytes) {
            decoder.feed(std::string_view(&c, 1));
            drain();
        }
    } else {
        decoder.feed(bytes);
        drain();
    }
    if (quiet) {
        decoder.timeOut();
        drain();
        EXPECT_FALSE(decoder.awaitingMore());
    }
    return keys;
}

std::string show(const Keys& keys) {
    std::string text;
    for (const Key& key : keys) {
        text += '[';
        for (unsigned char c : key) text += std::to_string(c) + ' ';
        text += ']';
    }
    return text;
}

struct Case {
    std::string bytes;
    bool quiet;  // no byte follows within the Escape delay
    Keys keys;
};

void expectCases(const std::vector<Case>& cases, unsigned char erase) {
    for (const Case& c : cases) {
        for (bool byteByByte : {false, true}) {
            const Keys keys = decode(c.bytes, c.quiet, erase, byteByByte);
            EXPECT_EQ(show(keys), show(c.keys))
                << "bytes " << show({c.bytes}) << (byteByByte ? " byte by byte" : " at once");
        }
    }
}

using std::string_literals::operator""s;

TEST(KeyDecoder, OrdinaryAndControlBytes) {
    expectCases(
        {
            {"aZ9 ,\"", false, {ch('a'), ch('Z'), ch('9'), ch(' '), ch(','), ch('"')}},
            {"\r", false, {ch(13)}},
            {"\n", false, {ch(10)}},
            {"\t\x01\x1c", false, {ch(9), ch(1), ch(28)}},
            {"\x7f", false, {ch(keys::kBackspace)}},
            {"\b", false, {ch(keys::kCtrlBackspace)}},
            // A NUL would read as the start of a two-character key.
            {"a\0b"s, false, {ch('a'), ch('b')}},
            // UTF-8 and 8-bit bytes: one key each (0x9B is no CSI here: it ends the letter e
            // with caron).
            {"\xc4\x9b\xe9", false, {ch('\xc4'), ch('\x9b'), ch('\xe9')}},
        },
        127);
}

TEST(KeyDecoder, EraseCharacterDecidesBackspace) {
    expectCases({{"\b\x7f", false, {ch(keys::kBackspace), ch(keys::kCtrlBackspace)}}}, 8);
    expectCases({{"\x7f\b", false, {ch(keys::kBackspace), ch(keys::kCtrlBackspace)}}}, 127);
    // An erase character that is neither: the usual 127 is Backspace.
    expectCases({{"\x7f\b", false, {ch(keys::kBackspace), ch(keys::kCtrlBackspace)}}}, 21);
}

TEST(KeyDecoder, EscapeAlone) {
    expectCases(
        {
            {"\x1b", true, {ch(27)}},
            {"\x1b", false, {}},  // still waiting: it may start a sequence
            {"\x1b\x1b", true, {ch(27), ch(27)}},
            // Escape then a byte that starts no sequence (Alt+x): both keys stay.
            {"\x1bx", false, {ch(27), ch('x')}},
            {"\x1b\r", false, {ch(27), ch(13)}},
            {"\x1b\xc3\xa9", false, {ch(27), ch('\xc3'), ch('\xa9')}},
            // A sequence cut short by the delay is dropped, not typed.
            {"\x1b[", true, {}},
            {"\x1bO", true, {}},
            {"\x1b[1;5", true, {}},
        },
        127);
}

TEST(KeyDecoder, CursorAndEditingKeys) {
    expectCases(
        {
            {"\x1b[A\x1b[B\x1b[D\x1b[C",
             false,
             {scanKey(72), scanKey(80), scanKey(75), scanKey(77)}},
            {"\x1bOA\x1bOB\x1bOD\x1bOC",
             false,
             {scanKey(72), scanKey(80), scanKey(75), scanKey(77)}},
            {"\x1b[H\x1b[F\x1bOH\x1bOF",
             false,
             {scanKey(71), scanKey(79), scanKey(71), scanKey(79)}},
            {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
             false,
             {scanKey(71), scanKey(79), scanKey(71), scanKey(79)}},
            {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
             false,
             {scanKey(73), scanKey(81), scanKey(82), scanKey(83)}},
            {"\x1b[Z", false, {scanKey(15)}},
            // Modifiers are ignored: Ctrl+Up, Shift+End, Alt+Delete, Ctrl+PgDn read as plain keys.
            {"\x1b[1;5A\x1b[1;2F\x1b[3;3~\x1b[6;5~",
             false,
             {scanKey(72), scanKey(79), scanKey(83), scanKey(81)}},
        },
        127);
}

TEST(KeyDecoder, FunctionKeys) {
    Keys f1To12;
    for (unsigned char code = 59; code <= 68; ++code) f1To12.push_back(scanKey(code));
    f1To12.push_back(scanKey(133));
    f1To12.push_back(scanKey(134));
    const Keys f1To5(f1To12.begin(), f1To12.begin() + 5);
    const Keys f1To4(f1To12.begin(), f1To12.begin() + 4);
    expectCases(
        {
            // xterm
            {"\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~"
             "\x1b[24~",
             false, f1To12},
            // vt220 and rxvt F1-F5, the Linux console F1-F5
            {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", false, f1To5},
            {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", false, f1To5},
            // modified: CSI 1;2P (Shift+F1), old xterm SS3 5P, CSI 15;5~ (Ctrl+F5)
            {"\x1b[1;2P\x1b[1;5Q\x1bO5R\x1b[1;3S", false, f1To4},
            {"\x1b[15;5~", false, {scanKey(63)}},
        },
        127);
}

TEST(KeyDecoder, KeypadInApplicationMode) {
    expectCases(
        {{"\x1bOM\x1bOp\x1bOy\x1bOk\x1bOn", false, {ch(13), ch('0'), ch('9'), ch('+'), ch('.')}}},
        127);
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
    expectCases(
        {
            {"\x1b[99~a", false, {ch('a')}},                    // no such key
            {"\x1b[25~\x1b[200~x\x1b[201~", false, {ch('x')}},  // F13, bracketed paste marks
            {"\x1b[?1;2cb", false, {ch('b')}},                  // a private reply
            {"\x1b[13;5u\x1b[27;5;13~", false, {}},             // CSI u and modifyOtherKeys forms
            {"\x1b[ q\x1b[E\x1bOX\x1bOz", false, {}},           // intermediate; no key
            {"\x1b[[F\x1b[[1A", false, {}},
            // Longer than any key: skipped to its final byte however long it grows.
            {"\x1b[" + std::string(100, '1') + "~c", false, {ch('c')}},
        },
        127);
}

TEST(KeyDecoder, ByteThatCannotContinueASequence) {
    expectCases(
        {
            // A new Escape starts over; Enter or an 8-bit byte stands as its own key.
            {"\x1b[1\x1b[A", false, {scanKey(72)}},
            {"\x1b[1;\r", false, {ch(13)}},
            {"\x1bO\xe9", false, {ch('\xe9')}},
            {"\x1b[\x7f", false, {ch(keys::kBackspace)}},
            {"\x1b[\0A"s, false, {ch('A')}},
        },
        127);
}

TEST(KeyDecoder, WaitsForTheRestOfASequence) {
    KeyDecoder decoder;
    EXPECT_FALSE(decoder.awaitingMore());
    EXPECT_EQ(decoder.takeKey(), "");
    decoder.feed("x\x1b[1;");
    EXPECT_TRUE(decoder.awaitingMore());
    EXPECT_EQ(decoder.takeKey(), "x");
    EXPECT_FALSE(decoder.hasKey());
    decoder.feed("5");
    EXPECT_FALSE(decoder.hasKey());
    decoder.feed("B");
    EXPECT_FALSE(decoder.awaitingMore());
    EXPECT_EQ(decoder.takeKey(), scanKey(80));
    EXPECT_FALSE(decoder.hasKey());
}

// Random byte streams: however the stream is cut into reads, the same keys come out, and every
// key is an ordinary byte or 0 with a known scan code.
TEST(KeyDecoder, RandomStreamsDecodeTheSameInAnyPieces) {
    const std::string alphabet = "\x1b[O;15~ABCDHFPQRSZaM\r\x7f\b\x80\xff\0"s;
    const std::string known = "\x0f;<=>?@ABCDGHIKMOPQRS\x85\x86";
    std::mt19937 random(20240601);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];

        const Keys whole = decode(bytes, true, 127, false);
        KeyDecoder pieces;
        Keys split;
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t size = 1 + random() % 5;
            pieces.feed(std::string_view(bytes).substr(at, size));
            at += size;
            while (pieces.hasKey()) split.push_back(pieces.takeKey());
        }
        pieces.timeOut();
        while (pieces.hasKey()) split.push_back(pieces.takeKey());
        ASSERT_EQ(show(split), show(whole)) << show({bytes});

        for (const Key& key : whole) {
            if (key.size() == 1) {
                EXPECT_NE(key[0], '\0') << show({bytes});
            } else {
                ASSERT_EQ(key.size(), 2u) << show({bytes});
                EXPECT_EQ(key[0], '\0');
                EXPECT_NE(known.find(key[1]), std::string::npos) << show({bytes});
            }
        }
    }
}

}  // namespace
}  // namespace vhfedi
