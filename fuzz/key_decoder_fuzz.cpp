// Fuzz target: the terminal's key decoder on arbitrary bytes. However the bytes arrive in
// pieces, the same keys come out, each a character or 0 and a scan code; without an Escape byte
// every byte but 0 is a key of its own.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"

namespace {

using vhfedi::Key;
using vhfedi::KeyDecoder;

std::vector<Key> drain(KeyDecoder& decoder) {
    std::vector<Key> keys;
    while (decoder.hasKey()) keys.push_back(decoder.takeKey());
    return keys;
}

// The bytes in one piece, then the Escape delay.
std::vector<Key> decodeWhole(unsigned char erase, std::string_view bytes) {
    KeyDecoder decoder(erase);
    decoder.feed(bytes);
    decoder.timeOut();
    if (decoder.awaitingMore()) std::abort();
    return drain(decoder);
}

// The bytes in pieces of 1 to 8 bytes, chosen by the seed, with keys taken between the pieces.
std::vector<Key> decodeInPieces(unsigned char erase, std::string_view bytes, unsigned seed) {
    KeyDecoder decoder(erase);
    std::vector<Key> keys;
    while (!bytes.empty()) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t piece = std::min<std::size_t>(bytes.size(), 1 + (seed >> 16) % 8);
        decoder.feed(bytes.substr(0, piece));
        bytes.remove_prefix(piece);
        for (Key& key : drain(decoder)) keys.push_back(std::move(key));
    }
    decoder.timeOut();
    for (Key& key : drain(decoder)) keys.push_back(std::move(key));
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const unsigned char erase = (data[0] & 1) ? vhfedi::keys::kBackspace : 127;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::vector<Key> keys = decodeWhole(erase, bytes);
    if (decodeInPieces(erase, bytes, data[0]) != keys) std::abort();
    for (const Key& key : keys) {
        const bool character = key.size() == 1 && key[0] != '\0';
        const bool scanKey = key.size() == 2 && key[0] == '\0' && key[1] != '\0';
        if (!character && !scanKey) std::abort();
    }
    if (bytes.find('\x1b') == std::string_view::npos) {
        std::string expected;
        for (const char c : bytes) {
            if (c == '\0') continue;
            if (c == '\b' || c == '\x7f') {
                expected += static_cast<unsigned char>(c) == erase ? '\b' : '\x7f';
            } else {
                expected += c;
            }
        }
        if (keys.size() != expected.size()) std::abort();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] != std::string(1, expected[i])) std::abort();
        }
    }
    return 0;
}
