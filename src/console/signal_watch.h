// SIGINT, SIGTERM and SIGHUP turned into an event that the key wait sees, so that the run can
// end through its ordinary way out (files closed, terminal restored).
#pragma once

#include "textfiles/disk.h"

namespace vhfedi {

// Installs the handlers for the life of the object and restores the old ones after it. No
// signal is pending when it starts, nor once it is gone.
class SignalWatch final : public SignalSource {
public:
    SignalWatch();
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // The read end of a pipe that becomes readable when a signal arrived (for poll).
    static int wakeFd();
    // The signal that arrived, 0 when none.
    static int pending();

    int pendingSignal() const override { return pending(); }
};

}  // namespace vhfedi
