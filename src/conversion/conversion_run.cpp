// The conversion stage: files, the page loop over the QSO lines and the end sequence.
#include "conversion/conversion_run.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "conversion/exchange_line.h"
#include "conversion/locator_geometry.h"
#include "conversion/n6tr_reader.h"
#include "conversion/scoring.h"
#include "conversion/start_dialogue.h"
#include "conversion/vhf_log_writer.h"
#include "dupes/dupe_sheet.h"
#include "textfiles/channels.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {
namespace {

// Everything the page loop works with; the strings are reused from QSO to QSO.
class PageLoop {
public:
    PageLoop(Console& console, Channels& channels, const StartAnswers& answers,
             const ConversionFiles& files, std::string_view band, ConversionTotals& totals,
             DupeSheet& dupes)
        : console_(console),
          channels_(channels),
          answers_(answers),
          files_(files),
          band_(bandName(band)),
          bandRun_(!band.empty()),
          totals_(totals),
          dupes_(dupes),
          input_(channels.input(Channel::Dat)),
          meter_(answers.ownPoint),
          log_(channels.output(Channel::Log)),
          exchangeFile_(channels.output(Channel::ExchangeOut)) {}

    // Converts pages until the input ends.
    void run() {
        std::string line;  // the QSO line; its room serves every line
        for (;;) {
            showScreen(console_, BannerVersion::LetterO);
            for (pageSlot_ = 1; pageSlot_ <= kQsosPerPage; ++pageSlot_) {
                if (input_.atEnd()) return;
                console_.printLineAt(10, 15, "konvertuje se qso ");
                const auto startColumn = nextLineToConvert(line);
                if (!startColumn) return;
                try {
                    convertQso(parseQsoLine(line, *startColumn, monthDigits_));
                } catch (const ValueError& error) {
                    // Told with the place of the value, for the operator to find it in the log.
                    throw RuntimeError(error.code(), files_.dat, input_.lineOfLastRead(),
                                       error.reason());
                }
                if (input_.atEnd()) return;
            }
            log_.writePageFooter(totals_.pagePoints, totals_.totalPoints);
            console_.clearScreen();
            totals_.pagePoints = 0;
            log_.writeFormFeed();
        }
    }

    // The last footer and the statistics; the input and the log are closed, the exchange file
    // stays open until the dupe sheet is written.
    void end() {
        if (bandRun_) {
            totals_.firstDate = wholeLogFirstDate_;
            totals_.lastDate = wholeLogLastDate_;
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

    // The next QSO line of the run's band (of any band without one); no value at the end of the
    // input. A line of another band is passed over as a note line is, but for its date: every
    // band's title page offers the days of the whole log, with the month carried over from
    // every line, as a run without a band takes them.
    std::optional<int> nextLineToConvert(std::string& line) {
        for (;;) {
            const auto startColumn = nextQsoLine(input_, totals_.logTitle, line);
            if (!startColumn || !bandRun_) return startColumn;
            const FixedText<6> date = qsoDate(line, *startColumn, wholeLogMonth_);
            if (!seenQsoLine_) wholeLogFirstDate_ = date.view();
            seenQsoLine_ = true;
            wholeLogLastDate_ = date;
            const std::string_view prefix =
                std::string_view(line).substr(0, static_cast<std::size_t>(*startColumn));
            if (bandName(mapBand(prefix)) == band_) return startColumn;
        }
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
    const ConversionFiles& files_;
    const BandName band_;  // the band of a band run
    const bool bandRun_;
    ConversionTotals& totals_;
    DupeSheet& dupes_;
    InputFile& input_;         // channel 1
    MonthDigits monthDigits_;  // carried over from line to line
    DistanceMeter meter_;
    VhfLogWriter log_;
    Printer& exchangeFile_;
    QsoScore score_;
    int pageSlot_ = 0;  // 1..30 within the current page
    BandTally bands_;
    FixedText<6> lastDate_;  // the date of the QSO before
    // A band run's dates of the whole log, and the month carried over from every QSO line.
    MonthDigits wholeLogMonth_;
    std::string wholeLogFirstDate_;
    FixedText<6> wholeLogLastDate_;
    bool seenQsoLine_ = false;
};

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
                               DupeSheet& dupes) {
    ConversionTotals totals;
    channels.openForInput(files.dat, Channel::Dat);
    if (!band.empty()) {
        const std::vector<BandCount> logBands = bandsOfLog(channels.input(Channel::Dat));
        const bool held = std::any_of(logBands.begin(), logBands.end(),
                                      [&](const BandCount& count) { return count.band == band; });
        if (!held) throw NoQsoOnBand(files.dat, band, logBands);
        // Read again from its start for the conversion itself.
        channels.close(Channel::Dat);
        channels.openForInput(files.dat, Channel::Dat);
    }
    channels.openForOutput(files.log, Channel::Log);
    channels.openForOutput(files.exchange, Channel::ExchangeOut);
    PageLoop loop(console, channels, answers, files, band, totals, dupes);
    if (!channels.atEnd(Channel::Dat)) {
        totals.logTitle = channels.readItem(Channel::Dat);
        loop.run();
    }
    loop.end();
    dupes.writeSheet(channels, files.dupeSheet, totals.logTitle);
    channels.close(Channel::ExchangeOut);
    return totals;
}

}  // namespace vhfedi
