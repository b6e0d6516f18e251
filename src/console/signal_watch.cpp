// The signal handlers write to a pipe; the key wait polls it next to the keyboard.
#include "console/signal_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace vhfedi {
namespace {

// A signal handler can reach nothing but process-wide state: these are the only such values.
volatile std::sig_atomic_t gPendingSignal = 0;
int gWakePipe[2] = {-1, -1};
struct sigaction gOldActions[3];
constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void onSignal(int signalNumber) {
    gPendingSignal = signalNumber;
    if (gWakePipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t ignored = ::write(gWakePipe[1], &byte, 1);
    }
}

}  // namespace

SignalWatch::SignalWatch() {
    gPendingSignal = 0;
    if (::pipe(gWakePipe) == 0) {
        for (int fd : gWakePipe) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking read returns EINTR
    for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &action, &gOldActions[i]);
}

SignalWatch::~SignalWatch() {
    for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &gOldActions[i], nullptr);
    for (int& fd : gWakePipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    gPendingSignal = 0;
}

int SignalWatch::wakeFd() {
    return gWakePipe[0];
}

int SignalWatch::pending() {
    return gPendingSignal;
}

}  // namespace vhfedi
