// Fuzz target: the ADIF reader on arbitrary bytes, fed in blocks of random sizes (the sizes drawn
// from the bytes themselves), must read exactly what it reads from one block, and what it gives
// must keep the forms of a QSO record.
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string_view>

#include "conversion/adif_reader.h"

namespace vhfedi::fuzzing {
namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool sameQsos(const AdifReader& a, const AdifReader& b) {
    return a.qsos() == b.qsos() && a.logTitle() == b.logTitle() &&
           a.skippedCount() == b.skippedCount() && a.heldEor() == b.heldEor() &&
           a.firstSkip().has_value() == b.firstSkip().has_value() &&
           (!a.firstSkip() || (a.firstSkip()->record == b.firstSkip()->record &&
                               a.firstSkip()->reason == b.firstSkip()->reason));
}

void requireForms(const AdifReader& reader) {
    require(reader.heldEor() || reader.qsos().empty());
    require(reader.skippedCount() == 0 || reader.firstSkip().has_value());
    if (reader.firstSkip()) {
        require(reader.firstSkip()->record >= 1);
        for (const char c : reader.firstSkip()->reason) {
            require(static_cast<unsigned char>(c) >= 32 && c != 127);
        }
    }
    for (const QsoRecord& qso : reader.qsos()) {
        require(qso.band.size() == 5 && qso.date.size() == 6 && qso.hour.size() == 2 &&
                qso.minute.size() == 2 && qso.call.size() == 11 && qso.sentField.size() == 7 &&
                qso.receivedField.size() == 7 && qso.locator.size() <= 6 &&
                qso.loggedPoints.size() == 0);
    }
}

}  // namespace
}  // namespace vhfedi::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vhfedi;
    using namespace vhfedi::fuzzing;
    const std::string_view file(reinterpret_cast<const char*>(data), size);

    AdifReader whole;
    whole.feed(file);
    whole.finish();
    requireForms(whole);

    std::uint32_t seed = 2166136261u;
    for (const unsigned char c : file) seed = (seed ^ c) * 16777619u;
    std::minstd_rand random(seed | 1);
    AdifReader pieces;
    for (std::size_t at = 0; at < file.size();) {
        // Mostly small blocks, now and then a large one.
        const std::size_t limit = std::size_t{1} << (random() % 10);
        const std::size_t block = 1 + random() % limit;
        pieces.feed(file.substr(at, block));
        at += block;
    }
    pieces.feed({});
    pieces.finish();
    require(sameQsos(pieces, whole));
    return 0;
}
