// Reading ahead on a second thread gives what reading in the conversion's own thread gives.
#include "conversion/qso_read_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/n6tr_reader.h"
#include "conversion/scoring.h"
#include "support/files.h"
#include "textfiles/channels.h"

namespace vhfedi {
namespace {

// A QSO as one text: its fields and its distance to the last bit.
std::string describe(const QsoRecord& r, double km) {
    char bits[32];
    std::snprintf(bits, sizeof bits, "%a", km);
    return std::string(r.band) + "|" + std::string(r.date) + "|" + std::string(r.hour) +
           std::string(r.minute) + "|" + std::string(r.call) + "|" + std::string(r.sentField) +
           "|" + std::string(r.receivedField) + "|" + std::string(r.locator) + "|" +
           (r.dupeMarked ? "D" : "-") + "|" + std::string(r.loggedPoints) + "|" + bits;
}

StartAnswers answersAt(const std::string& ownLocator) {
    StartAnswers answers;
    answers.ownLocator = ownLocator;
    answers.ownPoint = locatorToGeoPoint(ownLocator);
    answers.checkDistances = true;
    return answers;
}

// A log of `qsos` QSO lines, with the page headers, notes, short lines and items cut at commas
// that a real log holds between them; `tail` after the last QSO line.
std::string logOf(int qsos, const std::string& tail) {
    std::string log = "144MHZ TEST  OK1ABC\r\n";
    const char* const months[] = {"Jun", "Jul", "JUL", "Aug"};
    for (int i = 1; i <= qsos; ++i) {
        if (i % 50 == 1) log += "144MHZ TEST  OK1ABC\r\n   Band  Date\r\n\r\n";
        if (i % 97 == 0) log += "; note: QRM, 2CW  after a comma\r\n";
        char line[160];
        std::snprintf(line, sizeof line,
                      "  2CW  %02d-%s-24 %02d:%02d %4d  OK%dABC         599  599 %4d  J%c%d%dQ%c "
                      "  %-6s  %4d",
                      1 + i % 28, months[(i / 700) % 4], i / 60 % 24, i % 60, i % 10000, i % 10,
                      i * 7 % 2000, 'M' + i % 3, i % 10, i / 10 % 10, 'A' + i % 24,
                      i % 200 == 0 ? "*DUPE*" : "", i % 1200);
        log += line;
        if (i % 333 == 0) log.resize(log.size() - 30);  // a line that ends early
        log += i % 5 ? "\r\n" : "\n";
    }
    return log + tail;
}

// The conversion's own way of reading: line after line in this thread.
std::vector<std::string> readHere(const StartAnswers& answers) {
    Channels channels;
    channels.openForInput("log.dat", Channel::Dat);
    const std::string title = channels.readItem(Channel::Dat);
    InputFile& input = channels.input(Channel::Dat);
    DistanceMeter meter(answers.ownPoint);
    std::string_view line;
    std::string spill;
    std::string month = "  ";
    int s = 0;
    std::vector<std::string> qsos;
    while (!input.atEnd()) {
        if (!nextQsoLine(input, title, line, spill, s)) {
            qsos.push_back("no more");
            break;
        }
        const QsoRecord record = parseQsoLine(line, s, month);
        qsos.push_back(describe(record, measuredKm(record, answers, meter)));
        if (input.atEnd()) qsos.push_back("end");
    }
    return qsos;
}

std::vector<std::string> readAhead(const StartAnswers& answers) {
    Channels channels;
    channels.openForInput("log.dat", Channel::Dat);
    const std::string title = channels.readItem(Channel::Dat);
    QsoReadAhead lines(channels.input(Channel::Dat), title, answers);
    std::vector<std::string> qsos;
    while (!lines.atEnd()) {
        const ReadQso* qso = lines.next();
        if (qso == nullptr) {
            qsos.push_back("no more");
            break;
        }
        qsos.push_back(describe(qso->record, qso->km));
        if (lines.atEnd()) qsos.push_back("end");
    }
    return qsos;
}

TEST(QsoReadAhead, GivesWhatReadingInTheConversionsThreadGives) {
    struct Case {
        const char* name;
        int qsos;
        std::string tail;
    };
    const Case cases[] = {
        {"a log ending in a QSO line", 5000, ""},  // around the ring of batches more than once
        {"a log ending in notes", 1100, "\r\n; the end\r\n144MHZ TEST  OK1ABC\r\n"},
        {"one QSO", 1, "\r\n"},
        {"no QSO, only a header", 0, "   Band  Date\r\n"},
    };
    const StartAnswers answers = answersAt("JO70AA");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        testing::writeFile("log.dat", logOf(c.qsos, c.tail));
        const std::vector<std::string> expected = readHere(answers);
        EXPECT_EQ(readAhead(answers), expected);
        EXPECT_GE(expected.size(), static_cast<std::size_t>(c.qsos));
    }
}

TEST(QsoReadAhead, StopsAtOnceWhenTheConversionEndsEarly) {
    testing::TempDir dir;
    testing::writeFile("log.dat", logOf(20000, ""));
    Channels channels;
    channels.openForInput("log.dat", Channel::Dat);
    const std::string title = channels.readItem(Channel::Dat);
    {
        // The reading thread fills the whole ring and waits: the end must release it.
        QsoReadAhead lines(channels.input(Channel::Dat), title, answersAt("JO70AA"));
        ASSERT_FALSE(lines.atEnd());
        const ReadQso* first = lines.next();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->record.call, "OK1ABC     ");
    }
    // The input is this thread's again, read on from where the reading thread stopped.
    EXPECT_FALSE(channels.atEnd(Channel::Dat));
    channels.close(Channel::Dat);
}

TEST(QsoReadAhead, ReadsNothingWhenTheLogEndsWithItsTitle) {
    testing::TempDir dir;
    testing::writeFile("log.dat", "144MHZ TEST  OK1ABC\r\n");
    Channels channels;
    channels.openForInput("log.dat", Channel::Dat);
    const std::string title = channels.readItem(Channel::Dat);
    QsoReadAhead lines(channels.input(Channel::Dat), title, answersAt("JO70AA"));
    EXPECT_TRUE(lines.atEnd());
}

}  // namespace
}  // namespace vhfedi
