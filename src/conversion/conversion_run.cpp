// The conversion stage: files, the page loop over the QSO lines and the end sequence.
#include "conversion/conversion_run.h"

#include "console/console.h"
#include "conversion/exchange_line.h"
#include "conversion/n6tr_reader.h"
#include "conversion/scoring.h"
#include "conversion/start_dialogue.h"
#include "conversion/vhf_log_writer.h"
#include "dupes/dupe_sheet.h"
#include "textfiles/channels.h"

namespace vhfedi {
namespace {

// Everything the page loop works with; the strings are reused from QSO to QSO.
class PageLoop {
public:
    PageLoop(Console& console, Channels& channels, ConversionRun& run, DupeSheet& dupes)
        : console_(console),
          channels_(channels),
          run_(run),
          dupes_(dupes),
          log_(channels.output(kLogChannel)),
          exchangeFile_(channels.output(kAscChannel)) {}

    // Converts pages until the input ends.
    void run() {
        for (;;) {
            showScreen(console_, BannerVersion::LetterO);
            for (run_.pageSlot = 1; run_.pageSlot <= kQsosPerPage; ++run_.pageSlot) {
                if (channels_.atEnd(kDatChannel)) return;
                console_.locate(10, 15);
                console_.printLine("konvertuje se qso ");
                if (!nextQsoLine(channels_, run_.logTitle, line_, run_.startColumn)) return;
                convertQso();
                if (channels_.atEnd(kDatChannel)) return;
            }
            log_.writePageFooter(run_.pagePoints, run_.totalPoints);
            console_.clearScreen();
            run_.pagePoints = 0;
            log_.writeFormFeed();
        }
    }

    // The last footer, the statistics, and the files closed but channel 3.
    void end() {
        log_.writePageFooter(run_.pagePoints, run_.totalPoints);
        console_.clearScreen();
        console_.endLine();
        log_.writeFormFeed();
        log_.writeStatistics(run_.qsoCount, run_.validCount, run_.totalPoints, averagePoints(run_),
                             run_.odxCall, run_.odxLocator, run_.odxPoints);
        channels_.close(kDatChannel);
        channels_.close(kLogChannel);
    }

private:
    void convertQso() {
        const bool firstOfPage = run_.pageSlot == 1;
        parseQsoLine(line_, run_.startColumn, run_.monthDigits, record_);
        if (firstOfPage) log_.writePageHeader(run_.logTitle, record_.band);
        const std::string_view serial = std::string_view(record_.sentField).substr(4, 3);
        console_.locate(10, 35);
        console_.printLine(serial);
        scoreQso(record_, run_, score_);
        if (run_.processDupes) dupes_.addQso(record_.call, serial);
        log_.writeQsoLine(record_, score_, firstOfPage, run_.ownLocator);
        writeExchangeLine();
        ++run_.qsoCount;
        addPoints(run_, score_.points);
        log_.rememberPrevious(record_);
    }

    void writeExchangeLine() {
        const ExchangeRecord exchange{record_.date,          record_.hour,      record_.minute,
                                      record_.call,          record_.sentField, run_.ownLocator,
                                      record_.receivedField, record_.locator,   score_.remark,
                                      score_.points};
        formatExchangeLine(exchange, exchangeLine_);
        exchangeFile_.printLine(exchangeLine_);
    }

    Console& console_;
    Channels& channels_;
    ConversionRun& run_;
    DupeSheet& dupes_;
    VhfLogWriter log_;
    Printer& exchangeFile_;
    std::string line_;
    QsoRecord record_;
    QsoScore score_;
    std::string exchangeLine_;
};

}  // namespace

void runConversion(Console& console, Channels& channels, ConversionRun& run, DupeSheet& dupes) {
    runStartDialogue(console, run);
    channels.openForInput(run.baseName + ".dat", kDatChannel);
    channels.openForOutput(run.baseName + ".log", kLogChannel);
    channels.openForOutput(run.baseName + ".asc", kAscChannel);
    PageLoop loop(console, channels, run, dupes);
    if (!channels.atEnd(kDatChannel)) {
        run.logTitle = channels.readItem(kDatChannel);
        loop.run();
    }
    loop.end();
    dupes.writeSheet(channels, run.baseName + ".abc", run.logTitle);
}

}  // namespace vhfedi
