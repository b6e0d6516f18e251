// The QSO lines of the log, read, cut into their fields and measured on a thread of their own
// while the conversion writes and shows the QSOs before them. The conversion sees exactly what
// reading the log in its own thread gives: the same QSOs, the same end of the input, and a
// failure of the file, when there is one, at the same point of its work.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "conversion/locator_geometry.h"
#include "conversion/qso_record.h"
#include "conversion/start_dialogue.h"

namespace vhfedi {

class InputFile;

// One QSO line of the log as the conversion takes it.
struct ReadQso {
    QsoRecord record;
    double km = 0.0;  // measuredKm of the record
};

class QsoReadAhead {
public:
    // Reads `input` from where it stands (after the log title). Nothing is read until the first
    // atEnd(); from then on, until the read-ahead is destroyed, the input is its own. The first
    // batch of lines is read in the caller's thread: most logs end within it, and a thread
    // would not pay for itself.
    QsoReadAhead(InputFile& input, std::string_view logTitle, const StartAnswers& answers);
    // Stops the reading thread, wherever it is, and waits for it.
    ~QsoReadAhead();
    QsoReadAhead(const QsoReadAhead&) = delete;
    QsoReadAhead& operator=(const QsoReadAhead&) = delete;

    // input.atEnd() after the QSO lines taken so far, with the file error it raises.
    bool atEnd();
    // The next QSO line (nextQsoLine, parseQsoLine and measuredKm); nullptr when the input holds
    // no more. Valid until the next call. Raises the file error that reading it met.
    const ReadQso* next();

    // The unit in which cores pass memory to each other.
    static constexpr std::size_t kCacheLine = 64;

private:
    // How a turn of the reading ended: nextQsoLine and the fields of the line it found, then atEnd.
    enum class Outcome : std::uint8_t {
        Qso,         // a QSO line, and the input goes on
        LastQso,     // a QSO line, and the input ended after it
        NoQso,       // nextQsoLine found no QSO line before the end
        ReadFailed,  // reading or cutting the line raised the batch's error
        EndFailed,   // a QSO line, then atEnd raised the batch's error
    };
    // One turn of the reading. Kept small: every byte of it passes from one core to the other.
    struct Step {
        ReadQso qso;
        Outcome outcome = Outcome::Qso;
        bool last() const { return outcome != Outcome::Qso; }
    };
    // Steps are handed over a batch at a time, so that the two threads meet once per batch. The
    // ring (about 800 KB) is larger than a core's own cache: by the time the reading thread
    // fills a batch again, the conversion's core no longer holds its lines, and the writes do
    // not have to take them from there one by one.
    static constexpr std::size_t kBatchSteps = 256;
    static constexpr std::size_t kBatches = 32;
    struct alignas(kCacheLine) Batch {
        std::size_t count = 0;
        std::exception_ptr error;  // of its last step, when that one failed
        std::array<Step, kBatchSteps> steps;
    };
    // Each thread writes only cache lines of its own, apart from the handover once per batch: a
    // line that both wrote at every QSO would be passed from core to core at every QSO, and that
    // costs more than the reading ahead saves.
    //
    // The reading side: once the thread runs, no other touches it. It keeps its own copy of the
    // answers, as the run goes on writing the totals next to them.
    struct alignas(kCacheLine) Reader {
        Reader(InputFile& input, std::string_view logTitle, const StartAnswers& answers);
        // Fills `batch` with steps, up to the last one; true when that was the last.
        bool fill(Batch& batch);
        // One turn into `step`; the error it met into `error`.
        void take(Step& step, std::exception_ptr& error);

        InputFile& input;
        const std::string logTitle;
        const StartAnswers answers;
        DistanceMeter meter;
        std::string_view line;
        std::string spill;
        QsoRecord record;
        std::string monthDigits = "  ";  // carried over from line to line; blanks until a month
    };
    // The batches, filled and freed in turn around the ring: one until the thread starts.
    struct alignas(kCacheLine) Handover {
        std::mutex mutex;
        std::condition_variable filledOne;  // the reading thread filled a batch
        std::condition_variable freedOne;   // the conversion is done with a batch
        std::size_t filled = 0;             // batches filled so far, counted from the start
        std::size_t freed = 0;              // batches the conversion is done with
        bool stopping = false;
        std::vector<Batch> batches = std::vector<Batch>(1);
    };

    // Once the first batch is taken: the whole ring, and the thread that fills it from then on.
    void startThread();
    // The reading thread: fills one free batch after the other, from `first`, until the last
    // step.
    static void readAll(Reader& reader, Handover& handover, std::size_t first);
    // Gives back the batch held, if any, and takes the next one, waiting for the reading thread
    // while it is not filled.
    const Batch& nextFilledBatch();

    std::unique_ptr<Reader> reader_;
    std::unique_ptr<Handover> handover_;  // from the first atEnd() or next() on
    std::thread thread_;  // not joinable before it starts, or when none can: batches filled here

    // The conversion's place: the batch it holds (counted from the start), the step it takes
    // next there, and the step it took last.
    std::size_t batch_ = 0;
    const Batch* held_ = nullptr;
    std::size_t step_ = 0;
    const Step* current_ = nullptr;
};

}  // namespace vhfedi
