// The line editor for the free remarks that follow the title page values in the working file:
// key by key, with a question before a line ended by Enter is written, and a line that reaches
// its 74th character wrapped at its last blank at once.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "textfiles/channels.h"

namespace vhfedi {

class RemarksEditor {
public:
    RemarksEditor(Console& console, Channels& channels);

    // The hand-over from the title page: closes the backup channel and writes the marker line to
    // the working file. An error here is still the title page's. `keptRemarks` are the bytes of
    // the old page's remarks that stay unless a line is written (empty: none).
    void begin(std::string_view keptRemarks = {});

    // Takes remark lines, appending them to the working file, until Enter is pressed twice on an
    // empty line; the working file stays open. A run-time error while a key is processed drops
    // the rest of that key silently; the loop goes on with the next key. However the loop is
    // left, the kept remarks go to the working file when no line was written.
    void keyLoop();

private:
    enum class Answer { Write, KeepEditing };

    void takeKeys();
    // Returns true on the Enter that ends the remarks.
    bool processKey();
    void writeKeptRemarks();
    void printCharacter(char c);
    void redrawLine();
    void wrapFullLine();
    void askWriteQuestion();
    Answer readAnswer();
    void writeTypedLine();
    void keepEditingLine();
    void clearTwoRowsAbove();
    std::string takeLine();
    void writeLine(const std::string& line);

    Console& console_;
    Channels& channels_;
    std::string currentLine_;
    bool endPending_ = false;
    std::string keptRemarks_;
    bool lineWritten_ = false;
};

}  // namespace vhfedi
