// The ADIF log as the conversion reads it: a scan over the bytes that keeps only the fields it
// reads, one record's worth, and the QSO records themselves.
#include "conversion/adif_reader.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "conversion/n6tr_reader.h"
#include "textfiles/text.h"
#include "titlepage/catalogue.h"

namespace vhfedi {
namespace {

enum Field : std::size_t {
    kCall,
    kQsoDate,
    kTimeOn,
    kBand,
    kFreq,
    kRstSent,
    kRstRcvd,
    kStx,
    kStxString,
    kSrx,
    kSrxString,
    kGridsquare,
    kContestId,
    kFieldsRead,
};

// By Field, upper-cased.
constexpr std::array<std::string_view, kFieldsRead> kFieldNames{
    "CALL", "QSO_DATE",   "TIME_ON", "BAND",       "FREQ",       "RST_SENT",   "RST_RCVD",
    "STX",  "STX_STRING", "SRX",     "SRX_STRING", "GRIDSQUARE", "CONTEST_ID",
};

constexpr std::uint64_t kLargestLength = std::numeric_limits<std::uint64_t>::max();

// A tag's name as Tag holds it: built as the name is read and compared in two steps.
using PackedName = std::array<std::uint64_t, 2>;
constexpr std::size_t kNameRoom = 16;

constexpr PackedName packed(std::string_view name) {
    PackedName words{};
    for (const char c : name) {
        words[1] = words[1] << 8 | words[0] >> 56;
        words[0] = words[0] << 8 | static_cast<unsigned char>(c);
    }
    return words;
}

constexpr std::array<PackedName, kFieldsRead> kPackedFieldNames = [] {
    std::array<PackedName, kFieldsRead> names{};
    for (std::size_t f = 0; f < kFieldsRead; ++f) names[f] = packed(kFieldNames[f]);
    return names;
}();
constexpr PackedName kEor = packed("EOR");
constexpr PackedName kEoh = packed("EOH");

// Each byte in a tag's name upper-cased: letters, digits and "_"; 0 for every other byte.
constexpr std::array<char, 256> kNameBytes = [] {
    std::array<char, 256> bytes{};
    for (int c = 0; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        if ((c >= 'A' && c <= 'Z') || isDigit(byte) || c == '_') bytes[c] = byte;
        if (c >= 'a' && c <= 'z') bytes[c] = upperByte(byte);
    }
    return bytes;
}();

constexpr char nameByte(char c) {
    return kNameBytes[static_cast<unsigned char>(c)];
}

// A field's name as one number, for finding it in kSlotFields.
constexpr std::uint64_t nameKey(const PackedName& name) {
    return name[0] ^ name[1];
}

// The fewest slots in which the read fields' names fall each in a slot of its own by nameKey:
// finding a name takes one division and one comparison, not a comparison with every name (the
// bench's notes say what that saves).
constexpr std::size_t kSlots = [] {
    for (std::size_t slots = kFieldsRead;; ++slots) {
        std::array<bool, 1024> taken{};
        bool apart = true;
        for (const PackedName& name : kPackedFieldNames) {
            bool& slot = taken[nameKey(name) % slots];
            apart = apart && !slot;
            slot = true;
        }
        if (apart) return slots;
    }
}();

// By slot, the field whose name falls there, or kFieldsRead.
static_assert(kSlots < 64);
constexpr std::array<std::size_t, kSlots> kSlotFields = [] {
    std::array<std::size_t, kSlots> fields{};
    fields.fill(kFieldsRead);
    for (std::size_t f = 0; f < kFieldsRead; ++f) {
        fields[nameKey(kPackedFieldNames[f]) % kSlots] = f;
    }
    return fields;
}();

// Up to eight bytes as one number, for comparing short texts such as band names in one step.
std::uint64_t code8(std::string_view text) {
    std::uint64_t code = 0;
    std::memcpy(&code, text.data(), std::min<std::size_t>(text.size(), sizeof code));
    return code;
}

std::optional<std::size_t> fieldNamed(const PackedName& name) {
    const std::size_t field = kSlotFields[nameKey(name) % kSlots];
    if (field < kFieldsRead && kPackedFieldNames[field] == name) return field;
    return std::nullopt;
}

// A value as a skip reason shows it: bytes that would act on a terminal as "?".
std::string shown(std::string_view value) {
    std::string text(value);
    for (char& c : text) {
        if (isControlByte(static_cast<unsigned char>(c))) c = '?';
    }
    return text;
}

// The days from 1980-01-01 of a QSO_DATE that is a day from 19800101 to 20791231, the years the
// log's two-digit years stand for.
std::optional<std::uint32_t> daysFrom1980(std::string_view yyyymmdd) {
    const std::optional<int> date = calendarDate(yyyymmdd);
    if (!date || *date < 19800101 || *date > 20791231) return std::nullopt;
    namespace chrono = std::chrono;
    const chrono::year_month_day day{chrono::year(*date / 10000),
                                     chrono::month(static_cast<unsigned>(*date / 100 % 100)),
                                     chrono::day(static_cast<unsigned>(*date % 100))};
    const chrono::sys_days first{chrono::year(1980) / chrono::January / 1};
    return static_cast<std::uint32_t>((chrono::sys_days(day) - first).count());
}

// The seconds into the day of a TIME_ON of HHMM or HHMMSS, 0000 to 2359, seconds 00 to 59.
std::optional<std::uint32_t> secondsOfDay(std::string_view time) {
    if ((time.size() != 4 && time.size() != 6) || !isDigits(time)) return std::nullopt;
    const auto two = [&](std::size_t at) {
        return static_cast<std::uint32_t>((time[at] - '0') * 10 + (time[at + 1] - '0'));
    };
    const std::uint32_t hours = two(0);
    const std::uint32_t minutes = two(2);
    const std::uint32_t seconds = time.size() == 6 ? two(4) : 0;
    if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    return (hours * 60 + minutes) * 60 + seconds;
}

// Whether a FREQ in MHz (digits, a point and digits) lies from `lowest` to `highest`, edges
// included; compared as written, so that 148.000 is inside and 148.0001 is not.
bool frequencyWithin(std::string_view freq, int lowest, int highest) {
    const std::size_t point = freq.find('.');
    const std::string_view whole = freq.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : freq.substr(point + 1);
    if (whole.empty() && fraction.empty()) return false;
    if ((!whole.empty() && !isDigits(whole)) || (!fraction.empty() && !isDigits(fraction))) {
        return false;
    }
    const auto high = static_cast<std::uint64_t>(highest);
    const std::optional<std::uint64_t> megahertz =
        whole.empty() ? std::optional<std::uint64_t>(0) : digitsValue(whole, high);
    if (!megahertz || *megahertz < static_cast<std::uint64_t>(lowest)) return false;
    return *megahertz < high || fraction.find_first_not_of('0') == std::string_view::npos;
}

// The first byte of `value` that no field of an N6TR line can hold: 10 and 13 end the line, 26
// the file. A plain loop: find_first_of calls memchr on the set for every byte of the value.
std::optional<unsigned char> breakingByte(std::string_view value) {
    for (const char c : value) {
        if (c == '\n' || c == '\r' || c == '\x1A') return static_cast<unsigned char>(c);
    }
    return std::nullopt;
}

std::string breakingReason(Field field, unsigned char byte) {
    return std::string(kFieldNames[field]) + " holds byte " + std::to_string(byte) +
           (byte == 26 ? ", which ends a file" : ", which ends a line");
}

// A serial as STX or SRX hold it: 1 to 4 digits.
bool isSerial(std::string_view serial) {
    return !serial.empty() && serial.size() <= 4 && isDigits(serial);
}

// Up to `size` characters of `text`, upper-cased, into `out`; their count.
std::size_t upperInto(std::string_view text, char* out, std::size_t size) {
    const std::size_t count = std::min(text.size(), size);
    for (std::size_t k = 0; k < count; ++k) out[k] = upperByte(text[k]);
    return count;
}

}  // namespace

AdifReader::AdifReader() {
    static_assert(kFieldCount == kFieldsRead);
    for (const Band& band : bands()) {
        if (band.adifBand.empty()) continue;
        const FixedText<5> bandField = mapBand(band.n6trPrefix);
        knownBands_.push_back({code8(upper(band.adifBand)), band.lowestMHz, band.highestMHz,
                               bandField, code8(bandField)});
    }
}

void AdifReader::feed(std::string_view block) {
    if (finished_) throw std::logic_error("ADIF log fed after its end");
    const char* at = block.data();
    const char* const end = at + block.size();
    while (at < end) {
        switch (state_) {
            case State::Text:
                // Between fields there is mostly a line end, seldom more: a plain search.
                at = std::find(at, end, '<');
                if (at == end) return;
                at = readTag(Tag{}, at + 1, end);
                break;
            case State::Tag:
                at = readTag(tag_, at, end);
                break;
            case State::Data: {
                const std::size_t count = static_cast<std::size_t>(
                    std::min<std::uint64_t>(dataLeft_, static_cast<std::size_t>(end - at)));
                if (dataTarget_ < kFieldCount) {
                    Value& value = values_[dataTarget_];
                    const std::size_t kept = std::min(count, kKeptBytes - value.keptSize);
                    std::copy_n(at, kept, value.kept.data() + value.keptSize);
                    value.keptSize = static_cast<std::uint8_t>(value.keptSize + kept);
                }
                at += count;
                dataLeft_ -= count;
                if (dataLeft_ == 0) state_ = State::Text;
                break;
            }
        }
    }
}

const char* AdifReader::readTag(const Tag& from, const char* at, const char* const end) {
    Tag tag = from;
    // The name's two numbers apart, each in a register; a loop of its own for each part of the
    // tag, so that only a part's end is a branch taken the other way.
    std::uint64_t head = tag.name[0];
    std::uint64_t tail = tag.name[1];
    const auto blockEnds = [&] {
        tag.name = {head, tail};
        tag_ = tag;
        state_ = State::Tag;
        return end;
    };
    if (tag.part == TagPart::Name) {
        for (; at < end; ++at) {
            const char byte = nameByte(*at);
            if (byte == 0) break;
            tail = tail << 8 | head >> 56;
            head = head << 8 | static_cast<unsigned char>(byte);
            ++tag.nameSize;
        }
        if (at == end) return blockEnds();
        if (*at == ':' && tag.nameSize > 0) {
            tag.part = TagPart::Length;
            ++at;
        }
    }
    if (tag.part == TagPart::Length) {
        for (; at < end && isDigit(*at); ++at) {
            const auto digit = static_cast<std::uint64_t>(*at - '0');
            tag.length = tag.length > (kLargestLength - digit) / 10 ? kLargestLength
                                                                    : tag.length * 10 + digit;
            tag.lengthHasDigits = true;
        }
        if (at == end) return blockEnds();
        if (*at == ':' && tag.lengthHasDigits) {
            tag.part = TagPart::Type;
            ++at;
        }
    }
    if (tag.part == TagPart::Type) {
        // The data type says nothing the tool needs.
        while (at < end && nameByte(*at) != 0) ++at;
        if (at == end) return blockEnds();
    }
    tag.name = {head, tail};
    if (*at == '>' && tag.nameSize > 0 && (tag.part != TagPart::Length || tag.lengthHasDigits)) {
        endTag(tag);
        return at + 1;
    }
    // No tag: the "<" was text, and the reading goes on as text from this byte, which may be the
    // "<" of a tag.
    state_ = State::Text;
    return at;
}

void AdifReader::endTag(const Tag& tag) {
    state_ = State::Text;
    if (tag.part == TagPart::Name) {
        if (tag.nameSize > kNameRoom) return;
        if (tag.name == kEor) {
            endRecord();
        } else if (tag.name == kEoh && !heldEor_ && !headerEnded_) {
            // What came before was the header.
            headerEnded_ = true;
            fieldsInRecord_ = 0;
            for (Value& value : values_) value.present = false;
        }
        return;
    }
    ++fieldsInRecord_;
    dataTarget_ = kFieldCount;
    if (tag.length == 0) return;
    if (tag.nameSize <= kNameRoom) {
        if (const std::optional<std::size_t> field = fieldNamed(tag.name)) {
            Value& value = values_[*field];
            if (!value.present) {
                value.present = true;
                value.keptSize = 0;
                value.length = tag.length;
                dataTarget_ = *field;
            }
        }
    }
    dataLeft_ = tag.length;
    state_ = State::Data;
}

void AdifReader::endRecord() {
    heldEor_ = true;
    ++recordCount_;
    takeRecord();
    fieldsInRecord_ = 0;
    for (Value& value : values_) value.present = false;
}

template <typename Reason>
void AdifReader::skip(Reason reason) {
    ++skippedCount_;
    if (!firstSkip_) firstSkip_ = AdifSkip{recordCount_, reason()};
}

void AdifReader::takeRecord() {
    const auto field = [&](Field f) -> const Value* {
        return values_[f].present ? &values_[f] : nullptr;
    };
    const auto text = [&](Field f) {
        return values_[f].present ? values_[f].view() : std::string_view();
    };
    const auto whole = [&](const Value& value) {
        return value.length == value.keptSize ? value.view() : std::string_view();
    };

    const Value* const call = field(kCall);
    if (call == nullptr) return skip([] { return std::string("no CALL"); });
    const Value* const date = field(kQsoDate);
    if (date == nullptr) return skip([] { return std::string("no QSO_DATE"); });
    const std::string_view yyyymmdd = whole(*date);
    const std::optional<std::uint32_t> day = daysFrom1980(yyyymmdd);
    if (!day) return skip([&] { return "QSO_DATE " + shown(date->view()) + " is not a day"; });
    const Value* const time = field(kTimeOn);
    if (time == nullptr) return skip([] { return std::string("no TIME_ON"); });
    const std::optional<std::uint32_t> seconds = secondsOfDay(whole(*time));
    if (!seconds) return skip([&] { return "TIME_ON " + shown(time->view()) + " is not a time"; });
    constexpr std::size_t kCallWidth = decltype(QsoRecord::call)::kCapacity;
    if (call->length > kCallWidth) {
        return skip([] { return std::string("CALL longer than 11 characters"); });
    }
    if (const std::optional<unsigned char> byte = breakingByte(call->view())) {
        return skip([&] { return breakingReason(kCall, *byte); });
    }
    // STX, else STX_STRING; SRX, else SRX_STRING.
    const std::size_t sentSerial = values_[kStx].present ? kStx : kStxString;
    const std::size_t receivedSerial = values_[kSrx].present ? kSrx : kSrxString;
    for (const std::size_t serial : {sentSerial, receivedSerial}) {
        const Value& value = values_[serial];
        if (value.present && !isSerial(whole(value))) {
            return skip([&] {
                return std::string(kFieldNames[serial]) + " " + shown(value.view()) +
                       " is not a serial of 1 to 4 digits";
            });
        }
    }
    // Only what the QSO record takes of a report or a grid reaches the files.
    struct ReadPart {
        Field field;
        std::size_t size;
    };
    for (const ReadPart part :
         {ReadPart{kRstSent, 3}, ReadPart{kRstRcvd, 3}, ReadPart{kGridsquare, 6}}) {
        if (const std::optional<unsigned char> byte =
                breakingByte(text(part.field).substr(0, part.size))) {
            return skip([&] { return breakingReason(part.field, *byte); });
        }
    }
    const KnownBand* band = nullptr;
    if (const Value* const named = field(kBand)) {
        char upperBand[8];
        const std::string_view given = whole(*named);
        if (given.size() <= sizeof upperBand) {
            const std::uint64_t wanted =
                code8(std::string_view(upperBand, upperInto(given, upperBand, sizeof upperBand)));
            for (const KnownBand& known : knownBands_) {
                if (known.adifBandCode == wanted) band = &known;
            }
        }
        if (band == nullptr) {
            return skip([&] { return "no known band (BAND " + shown(named->view()) + ")"; });
        }
    } else if (const Value* const freq = field(kFreq)) {
        for (const KnownBand& known : knownBands_) {
            if (frequencyWithin(whole(*freq), known.lowestMHz, known.highestMHz)) band = &known;
        }
        if (band == nullptr) {
            return skip([&] { return "no known band (FREQ " + shown(freq->view()) + ")"; });
        }
    } else {
        return skip([] { return std::string("no BAND or FREQ"); });
    }

    // The QSO as its N6TR line gives it, by the same rules.
    if (qsos_.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("more ADIF records than the time order can hold");
    }
    const auto place = static_cast<std::uint32_t>(qsos_.size());
    QsoRecord& qso = qsos_.emplace_back();
    qso.band = band->bandField;
    qso.date = qsoDate(yyyymmdd.substr(6, 2), yyyymmdd.substr(4, 2), yyyymmdd.substr(2, 2));
    qso.hour = time->view().substr(0, 2);
    qso.minute = time->view().substr(2, 2);
    char upperCased[kCallWidth];
    qso.call.assignFixed(
        std::string_view(upperCased, upperInto(call->view(), upperCased, kCallWidth)), kCallWidth);
    // The serial rule reads the digits as it reads a serial column, whose blanks it passes over.
    qso.sentField = reportAndSerial(text(kRstSent), text(static_cast<Field>(sentSerial)));
    qso.receivedField = reportAndSerial(text(kRstRcvd), text(static_cast<Field>(receivedSerial)));
    // An N6TR line holds the points after the locator's six columns, so the locator is read as
    // all six of them, a shorter grid blank-padded.
    char locator[6];
    qso.locator.assignFixed(
        std::string_view(locator, upperInto(text(kGridsquare), locator, sizeof locator)),
        sizeof locator);

    const std::uint32_t when = *day * 86400 + *seconds;
    order_.push_back(static_cast<std::uint64_t>(when) << 32 | place);
    if (place == 0 || when < firstTime_) {
        firstTime_ = when;
        firstContestId_ = text(kContestId);
    }
}

void AdifReader::finish() {
    if (finished_) throw std::logic_error("ADIF log ended twice");
    finished_ = true;
    const bool cutOff = state_ == State::Data ||
                        (state_ == State::Tag && tag_.part != TagPart::Name) || fieldsInRecord_ > 0;
    if (cutOff) {
        ++recordCount_;
        skip([] { return std::string("cut off by the end of the file"); });
    }
    putInTimeOrder();
    markDupes();
    std::string title;
    std::copy_if(firstContestId_.begin(), firstContestId_.end(), std::back_inserter(title),
                 [](char c) { return c != '"'; });
    // A line end or the file's end mark would break the title's line in the files.
    logTitle_ = trim(std::string_view(title).substr(0, title.find_first_of(",\n\r\x1A")));
}

void AdifReader::putInTimeOrder() {
    std::sort(order_.begin(), order_.end());
    // Place p takes the QSO that order_[p] names, a cycle of places at a time; a place filled is
    // marked in order_, which no QSO's number can equal.
    constexpr std::uint64_t kFilled = std::numeric_limits<std::uint64_t>::max();
    constexpr std::uint64_t kPlaceBits = std::numeric_limits<std::uint32_t>::max();
    for (std::size_t start = 0; start < order_.size(); ++start) {
        if (order_[start] == kFilled) continue;
        const QsoRecord held = qsos_[start];
        std::size_t place = start;
        for (;;) {
            const auto from = static_cast<std::size_t>(order_[place] & kPlaceBits);
            order_[place] = kFilled;
            if (from == start) {
                qsos_[place] = held;
                break;
            }
            qsos_[place] = qsos_[from];
            place = from;
        }
    }
    std::vector<std::uint64_t>().swap(order_);
}

void AdifReader::markDupes() {
    // A QSO in 16 bytes that sort by band, call and time order: the band's number and the call's
    // first seven characters in `head`, first character highest; the call's last four characters
    // and the QSO's place in `tail`.
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    std::vector<Key> keys;
    keys.reserve(qsos_.size());
    for (std::size_t place = 0; place < qsos_.size(); ++place) {
        const QsoRecord& qso = qsos_[place];
        std::uint64_t band = 0;
        const std::uint64_t bandCode = code8(qso.band);
        while (knownBands_[band].bandFieldCode != bandCode) ++band;
        const std::string_view call = qso.call;
        std::uint64_t head = band;
        for (std::size_t k = 0; k < 7; ++k) head = head << 8 | static_cast<unsigned char>(call[k]);
        std::uint64_t tail = 0;
        for (std::size_t k = 7; k < 11; ++k) tail = tail << 8 | static_cast<unsigned char>(call[k]);
        keys.emplace_back(head, tail << 32 | place);
    }
    std::sort(keys.begin(), keys.end());
    for (std::size_t k = 1; k < keys.size(); ++k) {
        if (keys[k].first == keys[k - 1].first &&
            keys[k].second >> 32 == keys[k - 1].second >> 32) {
            qsos_[keys[k].second & 0xFFFFFFFFu].dupeMarked = true;
        }
    }
}

}  // namespace vhfedi
