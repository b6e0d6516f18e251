// Building EDI QSO records.
#include "edi/edi_qso_record.h"

#include "conversion/locator_geometry.h"
#include "textfiles/text.h"

namespace vhfedi {
namespace {

constexpr double kCwThreshold = 500;
// The serial the exchange file holds for a serial that was blank, not a number, or zero.
constexpr std::string_view kNoSerial = "000";

bool isCw(std::string_view report) {
    return value(report) >= kCwThreshold;
}

}  // namespace

std::string modeCode(std::string_view sentReport, std::string_view receivedReport) {
    const bool sentCw = isCw(sentReport);
    const bool receivedCw = isCw(receivedReport);
    if (sentCw) return receivedCw ? "2" : "4";
    return receivedCw ? "3" : "1";
}

std::string formatEdiQsoRecord(const ExchangeFields& fields) {
    std::string record;
    record.reserve(64);
    auto field = [&record](std::string_view text) {
        record.append(text);
        record.push_back(';');
    };
    // The exchange file holds DDMMYY; the record wants YYMMDD.
    field(mid(fields.date, 5, 2) + mid(fields.date, 3, 2) + mid(fields.date, 1, 2));
    field(fields.time);
    field(fields.call);
    field(modeCode(fields.sentReport, fields.receivedReport));
    field(fields.sentReport);
    field(fields.sentSerial);
    field(fields.receivedReport);
    // 000 stands for a serial the log left blank or that was no number: an empty field says
    // the exchange is incomplete, 000 would claim a serial never received. The sent serial
    // stays, as a record without one is dropped.
    field(fields.receivedSerial == kNoSerial ? "" : fields.receivedSerial);
    field("");  // received exchange
    // Anything but a full locator leaves the field empty: the robot drops a record holding part
    // of one, and with it the other station's QSO with us.
    const std::string locator = upper(fields.receivedLocator);
    field(isWellFormedLocator(locator) ? locator : "");
    field(fields.pointsText);
    field("");  // new exchange
    field("");  // new locator
    field("");  // new country
    if (fields.isDupe) record.push_back('D');
    return record;
}

}  // namespace vhfedi
