// A console for tests: keys come from a string (byte 0 and the byte after it form one
// two-character key), the screen stays open for inspection, bells and cursor shapes are counted.
// A signal that the signal watch saw ends the run at the next key, as in every console.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"

namespace vhfedi {

class ScriptedConsole : public Console {
public:
    explicit ScriptedConsole(std::string keys = {}) : keys_(std::move(keys)) {}

    // More keys at the end of the script.
    void type(std::string_view keys) { keys_.append(keys); }
    // Keys not read yet.
    std::size_t keysLeft() const { return keys_.size() - position_; }

    void waitForKey() override;
    Key readKey() override;
    void beep() override { ++beeps_; }
    void showCursor(int firstLine, int lastLine) override { cursorShape_ = {firstLine, lastLine}; }

    int beeps() const { return beeps_; }
    std::pair<int, int> cursorShape() const { return cursorShape_; }

private:
    std::string keys_;
    std::size_t position_ = 0;
    int beeps_ = 0;
    std::pair<int, int> cursorShape_{0, 0};
};

}  // namespace vhfedi
