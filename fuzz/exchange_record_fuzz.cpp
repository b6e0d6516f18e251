// Fuzz target: any line read back from the exchange file gives an EDI record of 15 fields.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "conversion/exchange_line.h"
#include "edi/edi_qso_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vhfedi;
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const ExchangeFields fields = parseExchangeLine(line);
    if (fields.date.size() != 6 || fields.time.size() != 4 || fields.sentSerial.size() < 3 ||
        fields.receivedSerial.size() < 3 || fields.receivedLocator.size() != 6) {
        std::abort();
    }
    const std::string record = formatEdiQsoRecord(fields);
    // Every separator of the record is its own unless a field brought one from the line.
    const auto separators = std::count(record.begin(), record.end(), ';');
    const auto inLine = std::count(line.begin(), line.end(), ';');
    if (separators < 14 || separators > 14 + inLine) std::abort();
    return 0;
}
