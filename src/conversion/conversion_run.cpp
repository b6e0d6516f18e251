// The conversion stage: files, the page loop over the QSO lines and the end sequence.
#include "conversion/conversion_run.h"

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
             ConversionTotals& totals, DupeSheet& dupes)
        : console_(console),
          channels_(channels),
          answers_(answers),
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
                const auto startColumn = nextQsoLine(input_, totals_.logTitle, line);
                if (!startColumn) return;
                try {
                    convertQso(parseQsoLine(line, *startColumn, monthDigits_));
                } catch (const ValueError& error) {
                    // Told with the place of the value, for the operator to find it in the log.
                    throw RuntimeError(error.code(), answers_.baseName + ".dat",
                                       input_.lineOfLastRead(), error.reason());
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
        if (totals_.qsoCount > 0) totals_.lastDate = lastDate_;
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

    // The title page offers the first and last dates and the first band; a log of more than one
    // band is told at the end of the run. This runs for every line of a long log: the band field
    // is compared as it stands with that of the QSO before, which most QSOs share, and the last
    // date waits in a fixed field until the end.
    void noteDateAndBand(const QsoRecord& record) {
        lastDate_ = record.date;
        if (totals_.qsoCount > 0 && record.band == lastBandField_) {
            ++totals_.bands[currentBand_].qsos;
            return;
        }
        if (totals_.qsoCount == 0) {
            totals_.firstDate = record.date;
            totals_.firstBand = record.band;
        }
        lastBandField_ = record.band;
        // Without blanks, so that a prefix of 2 ("  144") and one of 144 ("144  ") are one band.
        char compact[8];
        std::size_t size = 0;
        for (const char c : record.band.view()) {
            if (c != ' ' && size < sizeof compact) compact[size++] = c;
        }
        const std::string_view band(compact, size);
        std::vector<BandCount>& bands = totals_.bands;
        if (currentBand_ >= bands.size() || bands[currentBand_].band != band) {
            currentBand_ = 0;
            while (currentBand_ < bands.size() && bands[currentBand_].band != band) ++currentBand_;
            if (currentBand_ == bands.size()) bands.push_back({std::string(band), 0});
        }
        ++bands[currentBand_].qsos;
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
    ConversionTotals& totals_;
    DupeSheet& dupes_;
    InputFile& input_;         // channel 1
    MonthDigits monthDigits_;  // carried over from line to line
    DistanceMeter meter_;
    VhfLogWriter log_;
    Printer& exchangeFile_;
    QsoScore score_;
    int pageSlot_ = 0;             // 1..30 within the current page
    std::size_t currentBand_ = 0;  // in totals_.bands: the band of the QSO before
    FixedText<5> lastBandField_;   // the band field of the QSO before
    FixedText<6> lastDate_;        // the date of the QSO before
};

}  // namespace

ConversionTotals runConversion(Console& console, Channels& channels, const StartAnswers& answers,
                               DupeSheet& dupes) {
    ConversionTotals totals;
    channels.openForInput(answers.baseName + ".dat", Channel::Dat);
    channels.openForOutput(answers.baseName + ".log", Channel::Log);
    channels.openForOutput(answers.baseName + ".asc", Channel::ExchangeOut);
    PageLoop loop(console, channels, answers, totals, dupes);
    if (!channels.atEnd(Channel::Dat)) {
        totals.logTitle = channels.readItem(Channel::Dat);
        loop.run();
    }
    loop.end();
    dupes.writeSheet(channels, answers.baseName + ".abc", totals.logTitle);
    channels.close(Channel::ExchangeOut);
    return totals;
}

}  // namespace vhfedi
