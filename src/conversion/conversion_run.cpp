// The conversion stage: files, the page loop over the QSO lines and the end sequence.
#include "conversion/conversion_run.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "conversion/adif_reader.h"
#include "conversion/exchange_line.h"
#include "conversion/locator_geometry.h"
#include "conversion/n6tr_reader.h"
#include "conversion/scoring.h"
#include "conversion/start_dialogue.h"
#include "conversion/vhf_log_writer.h"
#include "dupes/dupe_sheet.h"
#include "textfiles/channels.h"
#include "textfiles/runtime_error.h"
#include "textfiles/text.h"

namespace vhfedi {
namespace {

// Where the page loop takes its QSOs from: the QSO lines of an N6TR log or the records of an
// ADIF log, in a band run those of its band alone. Either way the page loop sees QSO records
// and nothing else of the file.
class QsoSource {
public:
    virtual ~QsoSource() = default;
    // Whether the log has nothing left, not even a line that is no QSO: a page is ended only
    // when something follows it.
    virtual bool atEnd() = 0;
    // The next QSO of the run's band (of any band without one), valid until the next call; null
    // when the log holds no more.
    virtual const QsoRecord* next() = 0;
    // A value of the last QSO given that the run cannot hold, told with its place in the log,
    // for the operator to find it there.
    virtual RuntimeError placed(const ValueError& error) const = 0;
    // A band run's dates of the whole log, every band's: the first and the last QSO's.
    virtual std::string wholeLogFirstDate() const = 0;
    virtual std::string wholeLogLastDate() const = 0;
};

// The QSO lines of <name>.dat after its title.
class DatSource final : public QsoSource {
public:
    DatSource(InputFile& input, const std::string& dat, const std::string& logTitle,
              std::string_view band)
        : input_(input),
          dat_(dat),
          logTitle_(logTitle),
          band_(bandName(band)),
          bandRun_(!band.empty()) {}

    bool atEnd() override { return input_.atEnd(); }

    const QsoRecord* next() override {
        const auto startColumn = nextLineToConvert();
        if (!startColumn) return nullptr;
        record_ = parseQsoLine(line_, *startColumn, monthDigits_);
        return &record_;
    }

    RuntimeError placed(const ValueError& error) const override {
        return RuntimeError(error.code(), dat_, input_.lineOfLastRead(), error.reason());
    }

    std::string wholeLogFirstDate() const override { return wholeLogFirstDate_; }
    std::string wholeLogLastDate() const override { return std::string(wholeLogLastDate_.view()); }

private:
    // The next QSO line of the run's band (of any band without one); no value at the end of the
    // input. A line of another band is passed over as a note line is, but for its date: every
    // band's title page offers the days of the whole log, with the month carried over from
    // every line, as a run without a band takes them.
    std::optional<int> nextLineToConvert() {
        for (;;) {
            const auto startColumn = nextQsoLine(input_, logTitle_, line_);
            if (!startColumn || !bandRun_) return startColumn;
            const FixedText<6> date = qsoDate(line_, *startColumn, wholeLogMonth_);
            if (!seenQsoLine_) wholeLogFirstDate_ = date.view();
            seenQsoLine_ = true;
            wholeLogLastDate_ = date;
            const std::string_view prefix =
                std::string_view(line_).substr(0, static_cast<std::size_t>(*startColumn));
            if (bandName(mapBand(prefix)) == band_) return startColumn;
        }
    }

    InputFile& input_;
    const std::string& dat_;
    const std::string& logTitle_;
    const BandName band_;
    const bool bandRun_;
    std::string line_;         // the QSO line; its room serves every line
    MonthDigits monthDigits_;  // carried over from line to line
    QsoRecord record_;
    // A band run's dates of the whole log, and the month carried over from every QSO line.
    MonthDigits wholeLogMonth_;
    std::string wholeLogFirstDate_;
    FixedText<6> wholeLogLastDate_;
    bool seenQsoLine_ = false;
};

// The QSOs of an ADIF log, read whole and put in time order before the first page.
class AdifSource final : public QsoSource {
public:
    AdifSource(const std::deque<QsoRecord>& qsos, const std::string& file, std::string_view band)
        : qsos_(qsos), file_(file), band_(bandName(band)), bandRun_(!band.empty()) {}

    bool atEnd() override { return next_ == qsos_.size(); }

    const QsoRecord* next() override {
        while (next_ < qsos_.size()) {
            const QsoRecord& record = qsos_[next_++];
            if (!bandRun_ || bandName(record.band) == band_) return &record;
        }
        return nullptr;
    }

    RuntimeError placed(const ValueError& error) const override {
        return RuntimeError(error.code(), file_, error.reason());
    }

    std::string wholeLogFirstDate() const override {
        return qsos_.empty() ? std::string() : std::string(qsos_.front().date.view());
    }
    std::string wholeLogLastDate() const override {
        return qsos_.empty() ? std::string() : std::string(qsos_.back().date.view());
    }

private:
    const std::deque<QsoRecord>& qsos_;
    const std::string& file_;
    const BandName band_;
    const bool bandRun_;
    std::size_t next_ = 0;
};

// Everything the page loop works with.
class PageLoop {
public:
    PageLoop(Console& console, Channels& channels, const StartAnswers& answers,
             std::string_view band, ConversionTotals& totals, DupeSheet& dupes)
        : console_(console),
          channels_(channels),
          answers_(answers),
          bandRun_(!band.empty()),
          totals_(totals),
          dupes_(dupes),
          meter_(answers.ownPoint),
          log_(channels.output(Channel::Log)),
          exchangeFile_(channels.output(Channel::ExchangeOut)) {}

    // Converts pages until the source ends.
    void run(QsoSource& source) {
        for (;;) {
            showScreen(console_, BannerVersion::LetterO);
            for (pageSlot_ = 1; pageSlot_ <= kQsosPerPage; ++pageSlot_) {
                if (source.atEnd()) return;
                console_.printLineAt(10, 15, "konvertuje se qso ");
                try {
                    const QsoRecord* const record = source.next();
                    if (record == nullptr) return;
                    convertQso(*record);
                } catch (const ValueError& error) {
                    throw source.placed(error);
                }
                if (source.atEnd()) return;
            }
            log_.writePageFooter(totals_.pagePoints, totals_.totalPoints);
            console_.clearScreen();
            totals_.pagePoints = 0;
            log_.writeFormFeed();
        }
    }

    // The last footer and the statistics; the input and the log are closed, the exchange file
    // stays open until the dupe sheet is written. `source`: null when the log held nothing.
    void end(const QsoSource* source) {
        if (bandRun_ && source != nullptr) {
            totals_.firstDate = source->wholeLogFirstDate();
            totals_.lastDate = source->wholeLogLastDate();
        } else if (totals_.qsoCount > 0) {
            totals_.lastDate = lastDate_;
        }
        totals_.bands = bands_.counts();
        log_.writePageFooter(totals_.pagePoints, totals_.totalPoints);
        console_.clearScreen();
        console_.endLine();
        log_.writeFormFeed();
        log_.writeStatistics(totals_.qsoCount, totals_.validCount, totals_.totalPoints,
                             averagePoints(totals_), totals_.odxCall, totals_.odxLocator,
                             totals_.odxPoints);
        channels_.close(Channel::Dat);
        channels_.close(Channel::Log);
    }

private:
    void convertQso(const QsoRecord& record) {
        const bool firstOfPage = pageSlot_ == 1;
        if (firstOfPage) log_.writePageHeader(totals_.logTitle, record.band);
        const std::string_view serial = std::string_view(record.sentField).substr(4, 3);
        console_.printLineAt(10, 35, serial);
        score_ = scoreQso(record, answers_, meter_, totals_);
        if (answers_.processDupes) dupes_.addQso(record.call, serial);
        log_.writeQsoLine(record, score_, firstOfPage, answers_.ownLocator);
        writeExchangeLine(record);
        noteDateAndBand(record);
        ++totals_.qsoCount;
        addPoints(totals_, score_.points);
        log_.rememberPrevious(record);
    }

    // The title page offers the first and last dates and the first band; the bands are counted
    // for the notice on a log of more than one band. This runs for every line of a long log: the
    // last date waits in a fixed field until the end.
    void noteDateAndBand(const QsoRecord& record) {
        lastDate_ = record.date;
        if (totals_.qsoCount == 0) {
            totals_.firstDate = record.date;
            totals_.firstBand = record.band;
        }
        bands_.add(record.band);
    }

    void writeExchangeLine(const QsoRecord& record) {
        const ExchangeRecord exchange{record.date,          record.hour,      record.minute,
                                      record.call,          record.sentField, answers_.ownLocator,
                                      record.receivedField, record.locator,   score_.remark,
                                      score_.points};
        exchangeFile_.printLine(formatExchangeLine(exchange));
    }

    Console& console_;
    Channels& channels_;
    const StartAnswers& answers_;
    const bool bandRun_;
    ConversionTotals& totals_;
    DupeSheet& dupes_;
    DistanceMeter meter_;
    VhfLogWriter log_;
    Printer& exchangeFile_;
    QsoScore score_;
    int pageSlot_ = 0;  // 1..30 within the current page
    BandTally bands_;
    FixedText<6> lastDate_;  // the date of the QSO before
};

// The whole ADIF log read in blocks, its QSOs in time order; a file without <EOR> is no log.
void readAdifLog(InputFile& input, const std::string& file, AdifReader& reader) {
    for (std::string_view block = input.readBlock(); !block.empty(); block = input.readBlock()) {
        reader.feed(block);
    }
    reader.finish();
    if (!reader.heldEor()) {
        throw RuntimeError(kOverflow, file, "not an ADIF file: it holds no <EOR>");
    }
}

std::string adifSkipLine(const std::string& file, const AdifReader& reader) {
    if (!reader.firstSkip()) return {};
    const std::size_t count = reader.skippedCount();
    const AdifSkip& first = *reader.firstSkip();
    return "vhfedi: " + shownOnStderr(file) + ": " + std::to_string(count) +
           (count == 1 ? " ADIF record skipped; the first, record "
                       : " ADIF records skipped; the first, record ") +
           std::to_string(first.record) + ": " + first.reason;
}

void checkBandHeld(const std::string& file, std::string_view band,
                   const std::vector<BandCount>& logBands) {
    const bool held = std::any_of(logBands.begin(), logBands.end(),
                                  [&](const BandCount& count) { return count.band == band; });
    if (!held) throw NoQsoOnBand(file, band, logBands);
}

}  // namespace

NoQsoOnBand::NoQsoOnBand(const std::string& dat, std::string_view band,
                         const std::vector<BandCount>& logBands)
    : screenLine_("V DENIKU NENI ZADNE SPOJENI NA PASMU " + std::string(band)) {
    std::string text = dat + " holds no QSO on band " + std::string(band) + "; its bands: ";
    if (logBands.empty()) text += "none";
    for (std::size_t i = 0; i < logBands.size(); ++i) {
        if (i > 0) text += ", ";
        const BandCount& count = logBands[i];
        text +=
            count.band + " (" + std::to_string(count.qsos) + (count.qsos == 1 ? " QSO)" : " QSOs)");
    }
    // The file name is typed and the bands are what the log holds: neither acts on a terminal.
    description_ = shownOnStderr(text);
}

std::vector<BandCount> bandsOfLog(InputFile& dat) {
    BandTally bands;
    if (dat.atEnd()) return {};
    const std::string logTitle = dat.readItem();
    std::string line;
    while (const auto startColumn = nextQsoLine(dat, logTitle, line)) {
        bands.add(
            mapBand(std::string_view(line).substr(0, static_cast<std::size_t>(*startColumn))));
    }
    return bands.counts();
}

ConversionTotals runConversion(Console& console, Channels& channels, const StartAnswers& answers,
                               const ConversionFiles& files, std::string_view band,
                               DupeSheet& dupes, std::string* adifSkips) {
    ConversionTotals totals;
    channels.openForInput(files.dat, Channel::Dat);
    std::optional<AdifReader> adif;
    if (answers.adifLog) {
        adif.emplace();
        readAdifLog(channels.input(Channel::Dat), files.dat, *adif);
        channels.close(Channel::Dat);
        if (adifSkips != nullptr) *adifSkips = adifSkipLine(files.dat, *adif);
        if (!band.empty()) {
            BandTally bands;
            for (const QsoRecord& record : adif->qsos()) bands.add(record.band);
            checkBandHeld(files.dat, band, bands.counts());
        }
    } else if (!band.empty()) {
        checkBandHeld(files.dat, band, bandsOfLog(channels.input(Channel::Dat)));
        // Read again from its start for the conversion itself.
        channels.close(Channel::Dat);
        channels.openForInput(files.dat, Channel::Dat);
    }
    channels.openForOutput(files.log, Channel::Log);
    channels.openForOutput(files.exchange, Channel::ExchangeOut);
    PageLoop loop(console, channels, answers, band, totals, dupes);
    if (adif) {
        // An ADIF log names no title of its own when its first QSO names no contest.
        totals.logTitle = adif->logTitle().empty() ? upper(answers.baseName) : adif->logTitle();
        AdifSource source(adif->qsos(), files.dat, band);
        loop.run(source);
        loop.end(&source);
    } else if (!channels.atEnd(Channel::Dat)) {
        totals.logTitle = channels.readItem(Channel::Dat);
        DatSource source(channels.input(Channel::Dat), files.dat, totals.logTitle, band);
        loop.run(source);
        loop.end(&source);
    } else {
        loop.end(nullptr);
    }
    dupes.writeSheet(channels, files.dupeSheet, totals.logTitle);
    channels.close(Channel::ExchangeOut);
    return totals;
}

}  // namespace vhfedi
