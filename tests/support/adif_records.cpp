// ADIF fields and records of N6TR QSOs.
#include "support/adif_records.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace vhfedi::testing {
namespace {

// The ADIF band of each N6TR band prefix, as a logger names it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kAdifBands{{
    {"6", "6m"},
    {"2", "2m"},
    {"432", "70cm"},
    {"1GH", "23cm"},
    {"2GH", "13cm"},
    {"3GH", "9cm"},
    {"5GH", "6cm"},
    {"10G", "3cm"},
    {"24G", "1.25cm"},
}};

constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The match is exact, so a prefix with padding or another spelling throws instead of giving a
// record without its BAND.
std::string_view adifBand(std::string_view prefix) {
    for (const auto& [n6tr, adif] : kAdifBands) {
        if (n6tr == prefix) return adif;
    }
    throw std::invalid_argument("no ADIF band for the prefix " + std::string(prefix));
}

std::string monthNumber(std::string_view name) {
    for (std::size_t m = 0; m < kMonths.size(); ++m) {
        // The index counts from zero: Sep is 8 and gives "09", Oct is 9 and gives "10".
        if (kMonths[m] == name) return (m < 9 ? "0" : "") + std::to_string(m + 1);
    }
    throw std::invalid_argument("no month " + std::string(name));
}

}  // namespace

std::string adifField(std::string_view name, std::string_view data) {
    // The length is taken from the data itself, so CALL with OK1KPA gets the length 6.
    return "<" + std::string(name) + ":" + std::to_string(data.size()) + ">" + std::string(data);
}

std::string adifRecord(const N6trQso& qso, std::string_view lineEnd) {
    // The years are compared as text, which orders them like numbers as long as both have two
    // digits: "24" gives 2024, "79" gives 2079 and "80" gives 1980.
    const std::string century = qso.year < "80" ? "20" : "19";
    // The order here is the order in the record. Day 06, Jul and 24 make the QSO_DATE 20240706; an
    // unknown band or month throws before any of the record is built.
    const std::pair<std::string_view, std::string> fields[] = {
        {"CALL", qso.call},
        {"QSO_DATE", century + qso.year + monthNumber(qso.month) + qso.day},
        {"TIME_ON", qso.hour + qso.minute},
        {"BAND", std::string(adifBand(qso.band))},
        {"RST_SENT", qso.sentReport},
        {"RST_RCVD", qso.receivedReport},
        {"STX", qso.sentSerial},
        {"SRX", qso.receivedSerial},
        {"GRIDSQUARE", qso.locator},
    };
    std::string record;
    for (const auto& [name, data] : fields) {
        if (!data.empty()) record += adifField(name, data).append(lineEnd);
    }
    return record + "<EOR>" + std::string(lineEnd);
}

}  // namespace vhfedi::testing
