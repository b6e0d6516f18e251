// Reading an ADIF log (the .adi form loggers export) as the QSO records an N6TR log gives: the
// same record for the same QSO, so that every later stage takes an ADIF log as it takes a .dat.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/qso_record.h"

namespace vhfedi {

// A record of the file that is no QSO.
struct AdifSkip {
    std::size_t record = 0;  // counted from 1 over every record of the file, QSOs or not
    std::string reason;      // "no CALL"; bytes 0 to 31 and 127 of a value shown as "?"
};

// The file is fed in blocks of any size, cut anywhere, and the result is the same as for one
// block. Header, fields and records:
// - the header is what stands before the first <EOH> when that comes before the first <EOR>;
// - a field is <NAME:LENGTH> or <NAME:LENGTH:TYPE> and then LENGTH bytes, whatever they hold;
//   names, <EOH> and <EOR> in any case; <EOR> ends a record; any other "<" and all text between
//   fields is passed over; of a field that stands twice the first counts, an empty one is absent.
// Each record is then a QSO or skipped with the first reason that applies: cut off by the end of
// the file, no CALL, no QSO_DATE or not a day from 19800101 to 20791231, no TIME_ON or not a time
// (HHMM or HHMMSS), CALL longer than 11 characters, CALL holding byte 10, 13 or 26, STX (else
// STX_STRING) or SRX (else SRX_STRING) not 1 to 4 digits, the part of RST_SENT, RST_RCVD or
// GRIDSQUARE that is read holding byte 10, 13 or 26, no known band from BAND or else FREQ. Those
// bytes end a line or the file in every file written, so no N6TR line holds them.
class AdifReader {
public:
    AdifReader();

    // The next bytes of the file.
    void feed(std::string_view block);
    // The end of the file: a record it cuts off is skipped, the QSOs are put in time order and
    // their dupe marks set. Nothing may be fed after it.
    void finish();

    // Whether the file held an <EOR>: a file without one is no ADIF log.
    bool heldEor() const { return heldEor_; }
    // After finish(): the QSOs in time order (QSO_DATE, then TIME_ON with its seconds; equal times
    // in the file's order), each as parseQsoLine gives it for the logger's line of the same QSO
    // (which always holds the points after the locator's six columns): dupe-marked when its call
    // was worked earlier in that order on the same band, and without logged points.
    const std::deque<QsoRecord>& qsos() const { return qsos_; }
    // After finish(): CONTEST_ID of the first QSO in time order, its double quotes removed, up to
    // its first comma or byte 10, 13 or 26, blanks at both ends removed. Empty when there is none:
    // the log then has no title of its own.
    const std::string& logTitle() const { return logTitle_; }
    std::size_t skippedCount() const { return skippedCount_; }
    const std::optional<AdifSkip>& firstSkip() const { return firstSkip_; }

    // The longest part of a field's data that is kept: what a rule or a skip reason reads of a
    // longer value.
    static constexpr std::size_t kKeptBytes = 255;

private:
    // The fields read (CALL, QSO_DATE and so on); the others are passed over.
    static constexpr std::size_t kFieldCount = 13;

    // A read field's data in the current record: its first kKeptBytes and its whole length.
    struct Value {
        std::array<char, kKeptBytes> kept;
        std::uint8_t keptSize = 0;
        bool present = false;
        std::uint64_t length = 0;

        std::string_view view() const { return std::string_view(kept.data(), keptSize); }
    };

    // Where the bytes fed so far have left the reading.
    enum class State { Text, Tag, Data };
    enum class TagPart { Name, Length, Type };
    // A tag: <NAME>, <NAME:LENGTH> or <NAME:LENGTH:TYPE>. Read in a copy that can stay in
    // registers; held in the reader only while a block ends inside it.
    struct Tag {
        TagPart part = TagPart::Name;
        bool lengthHasDigits = false;
        std::uint64_t nameSize = 0;  // a name of more than 16 characters is no field read
        std::uint64_t length = 0;    // saturated
        // The name's last 16 characters upper-cased, eight to a number, the last one lowest.
        std::array<std::uint64_t, 2> name{};
    };

    // Reads on in the tag `from` leaves off, from `at`; where the reading goes on.
    const char* readTag(const Tag& from, const char* at, const char* end);
    void endTag(const Tag& tag);
    void endRecord();
    void takeRecord();
    // Counts a skipped record; `reason` gives the text when it is the first.
    template <typename Reason>
    void skip(Reason reason);
    void putInTimeOrder();
    void markDupes();

    State state_ = State::Text;
    Tag tag_;
    std::uint64_t dataLeft_ = 0;            // of the field's data, still to come
    std::size_t dataTarget_ = kFieldCount;  // the field the data go to; kFieldCount: none

    bool heldEor_ = false;
    bool headerEnded_ = false;
    bool finished_ = false;
    std::size_t fieldsInRecord_ = 0;  // field tags since the last <EOR> (or the header's end)
    std::array<Value, kFieldCount> values_;
    std::size_t recordCount_ = 0;

    // A band of the band table that ADIF logs are read on: its BAND value upper-cased, FREQ range
    // and the band field it gives; the texts also as numbers that compare in one step.
    struct KnownBand {
        std::uint64_t adifBandCode;
        int lowestMHz;
        int highestMHz;
        FixedText<5> bandField;
        std::uint64_t bandFieldCode;
    };
    std::vector<KnownBand> knownBands_;

    std::deque<QsoRecord> qsos_;  // in the file's order until finish()
    // Per QSO until finish(): its time in seconds from 1980 in the upper half, its place in the
    // file's order in the lower: sorting the numbers gives the time order, equal times in the
    // file's order.
    std::vector<std::uint64_t> order_;
    std::uint32_t firstTime_ = 0;  // of the earliest QSO so far, whose CONTEST_ID is kept
    std::string firstContestId_;
    std::string logTitle_;
    std::size_t skippedCount_ = 0;
    std::optional<AdifSkip> firstSkip_;
};

}  // namespace vhfedi
