// Keys from a string.
#include "support/scripted_console.h"

#include "console/signal_watch.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {

// Plays scripted keys: readKey first calls waitForKey, which throws for a pending signal before it
// looks for the script's end, so a key is left whenever it returns.
void ScriptedConsole::waitForKey() {
    if (const int signal = SignalWatch::pending()) throw Interrupted(signal);
    if (position_ >= keys_.size()) throw RunEnded(RunOutcome::InputEnded, "the key script ended");
}

Key ScriptedConsole::readKey() {
    waitForKey();
    std::size_t width = keys_[position_] == '\0' ? 2 : 1;
    if (position_ + width > keys_.size()) width = keys_.size() - position_;
    Key key = keys_.substr(position_, width);
    position_ += width;
    return key;
}

}  // namespace vhfedi
