// The line editor for the free remarks that follow the title page values in the working file:
// key by key, with a question before each line is written and a wrap at the last blank.
#pragma once

#include <string>

#include "console/console.h"
#include "textfiles/channels.h"
#include "titlepage/recovery_stage.h"

namespace vhfedi {

class RemarksEditor {
public:
    RemarksEditor(Console& console, Channels& channels, RecoveryStage& recoveryStage);

    // Closes the backup channel, writes the marker line to the working file and takes remark
    // lines until Enter is pressed twice on an empty line. The working file stays open.
    void run();

    // The key loop alone, appending to the working file as it stands. A run-time error while a
    // key is processed drops the rest of that key silently; the loop goes on with the next key.
    void keyLoop();

private:
    enum class Answer { Write, KeepEditing };

    // Returns true on the Enter that ends the remarks.
    bool processKey();
    void printCharacter(char c);
    void redrawLine();
    void askWriteQuestion();
    Answer readAnswer();
    void writeStep();
    void keepEditingStep();
    void clearTwoRowsAbove();
    std::string takeLine();
    void writeLine(const std::string& line);

    Console& console_;
    Channels& channels_;
    RecoveryStage& recoveryStage_;
    std::string currentLine_;
    bool endPending_ = false;
};

}  // namespace vhfedi
