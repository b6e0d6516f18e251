// Reading the log ahead of the conversion. The reading thread takes the same steps in the same
// order as a conversion reading for itself would (the next QSO line, its fields and distance,
// then whether the input ended) and keeps each step's result, or the error it raised, for the
// conversion to take when it comes to that step. Neither side waits for the other while a batch
// is filled, and neither spins: they meet at a mutex once per batch.
#include "conversion/qso_read_ahead.h"

#include <pthread.h>

#include <csignal>
#include <functional>
#include <system_error>

#include "conversion/n6tr_reader.h"
#include "conversion/scoring.h"
#include "textfiles/channels.h"

namespace vhfedi {
namespace {

// How far ahead the reading thread asks for the lines of the steps it is about to fill: their
// writes find them at hand instead of waiting, line after line, for the memory system.
constexpr std::size_t kPrefetchSteps = 8;

template <typename T>
void prefetchForWriting(const T& object) {
    const auto* bytes = reinterpret_cast<const char*>(&object);
    for (std::size_t at = 0; at < sizeof(T); at += QsoReadAhead::kCacheLine) {
        __builtin_prefetch(bytes + at, 1);
    }
}

}  // namespace

QsoReadAhead::Reader::Reader(InputFile& input, std::string_view logTitle,
                             const StartAnswers& answers)
    : input(input), logTitle(logTitle), answers(answers), meter(answers.ownPoint) {}

QsoReadAhead::QsoReadAhead(InputFile& input, std::string_view logTitle, const StartAnswers& answers)
    : reader_(std::make_unique<Reader>(input, logTitle, answers)) {}

QsoReadAhead::~QsoReadAhead() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(handover_->mutex);
        handover_->stopping = true;
    }
    handover_->freedOne.notify_one();
    thread_.join();
}

void QsoReadAhead::startThread() {
    Handover& handover = *handover_;
    handover.batches.resize(kBatches);
    handover.filled = 1;
    handover.freed = 1;
    // The reading thread takes no signals: they concern the terminal and the run, and the
    // conversion's thread has the handlers for them.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    try {
        thread_ = std::thread(readAll, std::ref(*reader_), std::ref(handover), std::size_t{1});
    } catch (const std::system_error&) {
        // No thread to be had (a process at its limits): the conversion reads for itself.
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

bool QsoReadAhead::atEnd() {
    if (!handover_) {
        if (reader_->input.atEnd()) return true;
        handover_ = std::make_unique<Handover>();
        return false;
    }
    if (current_ == nullptr) return false;  // the input was not at its end when reading started
    if (current_->outcome == Outcome::EndFailed) std::rethrow_exception(held_->error);
    return current_->outcome == Outcome::LastQso;
}

const ReadQso* QsoReadAhead::next() {
    if (!handover_) handover_ = std::make_unique<Handover>();
    if (current_ != nullptr && current_->last()) return nullptr;
    if (held_ == nullptr || step_ == held_->count) held_ = &nextFilledBatch();
    current_ = &held_->steps[step_++];
    if (current_->outcome == Outcome::ReadFailed) std::rethrow_exception(held_->error);
    return current_->outcome == Outcome::NoQso ? nullptr : &current_->qso;
}

const QsoReadAhead::Batch& QsoReadAhead::nextFilledBatch() {
    Handover& handover = *handover_;
    if (held_ != nullptr) {
        // Done with this batch: the reading thread may fill it again.
        if (thread_.joinable()) {
            {
                const std::lock_guard lock(handover.mutex);
                ++handover.freed;
            }
            handover.freedOne.notify_one();
        }
        held_ = nullptr;
        current_ = nullptr;  // in the batch given back (which the ring's growth may move)
        step_ = 0;
        // A log longer than one batch is read on by a thread of its own.
        if (++batch_ == 1) startThread();
    }
    Batch& batch = handover.batches[batch_ % handover.batches.size()];
    if (thread_.joinable()) {
        std::unique_lock lock(handover.mutex);
        handover.filledOne.wait(lock, [&] { return handover.filled > batch_; });
    } else {
        reader_->fill(batch);
    }
    return batch;
}

void QsoReadAhead::readAll(Reader& reader, Handover& handover, std::size_t first) {
    for (std::size_t batch = first;; ++batch) {
        {
            std::unique_lock lock(handover.mutex);
            handover.freedOne.wait(
                lock, [&] { return handover.stopping || batch < handover.freed + kBatches; });
            if (handover.stopping) return;
        }
        const bool last = reader.fill(handover.batches[batch % kBatches]);
        {
            const std::lock_guard lock(handover.mutex);
            ++handover.filled;
        }
        handover.filledOne.notify_one();
        if (last) return;
    }
}

bool QsoReadAhead::Reader::fill(Batch& batch) {
    std::size_t count = 0;
    bool last = false;
    batch.error = nullptr;
    while (count < kBatchSteps && !last) {
        if (count + kPrefetchSteps < kBatchSteps) {
            prefetchForWriting(batch.steps[count + kPrefetchSteps]);
        }
        Step& step = batch.steps[count++];
        take(step, batch.error);
        last = step.last();
    }
    batch.count = count;
    return last;
}

void QsoReadAhead::Reader::take(Step& step, std::exception_ptr& error) {
    try {
        int startColumn = 0;
        if (!nextQsoLine(input, logTitle, line, spill, startColumn)) {
            step.outcome = Outcome::NoQso;
            return;
        }
        // Cut into a record at hand, then copied into the step whole: the step's memory may still
        // be on its way, and a few wide writes wait for it better than the many narrow ones of
        // the cutting.
        parseQsoLine(line, startColumn, monthDigits, record);
        step.qso.record = record;
        step.qso.km = measuredKm(record, answers, meter);
    } catch (...) {
        error = std::current_exception();
        step.outcome = Outcome::ReadFailed;
        return;
    }
    try {
        step.outcome = input.atEnd() ? Outcome::LastQso : Outcome::Qso;
    } catch (...) {
        error = std::current_exception();
        step.outcome = Outcome::EndFailed;
    }
}

}  // namespace vhfedi
