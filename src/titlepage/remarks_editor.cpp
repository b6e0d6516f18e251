// The remarks key loop, the write question and the wrap of a full line.
#include "titlepage/remarks_editor.h"

#include "textfiles/runtime_error.h"
#include "textfiles/text.h"
#include "titlepage/working_file.h"

namespace vhfedi {
namespace {

// The 74th character of a line wraps it at once.
constexpr std::size_t kFullLine = 74;
// A full line is wrapped at its last blank before the 74th position.
constexpr std::size_t kLastWrapIndex = kFullLine - 2;
// Rows are cleared over this many columns.
constexpr std::size_t kClearWidth = 75;

bool takesIntoLine(unsigned char code) {
    return code == 10 || (code >= 32 && code <= 127);
}

}  // namespace

RemarksEditor::RemarksEditor(Console& console, Channels& channels)
    : console_(console), channels_(channels) {}

void RemarksEditor::begin(std::string_view keptRemarks) {
    channels_.close(WorkingFile::kBackupChannel);
    channels_.output(WorkingFile::kChannel).printLine(WorkingFile::kRemarksMarker);
    keptRemarks_ = keptRemarks;
}

// Enter twice is not the only way out: the old remarks must not be lost to the end of the input,
// a signal or an error either, so they are written however the loop ends.
void RemarksEditor::keyLoop() {
    try {
        takeKeys();
    } catch (...) {
        try {
            writeKeptRemarks();
        } catch (const RuntimeError&) {
            // The way the run ends is the one to report; a failed write here is dropped as the
            // editor drops a line it could not write.
        }
        throw;
    }
    writeKeptRemarks();
}

void RemarksEditor::writeKeptRemarks() {
    if (lineWritten_ || keptRemarks_.empty()) return;
    const std::string remarks = std::move(keptRemarks_);
    keptRemarks_.clear();
    OutputFile& out = channels_.output(WorkingFile::kChannel);
    out.print(remarks);
    if (!remarks.ends_with('\r') && !remarks.ends_with('\n')) out.endLine();
    out.flush();
}

void RemarksEditor::takeKeys() {
    for (;;) {
        try {
            if (processKey()) return;
        } catch (const RuntimeError&) {
            // Whatever the key did so far stays done; the rest of it is dropped without a word.
        }
    }
}

bool RemarksEditor::processKey() {
    console_.waitForKey();
    const Key key = console_.readKey();
    if (key.size() != 1) return false;  // nothing pending, or a key with no character
    const char c = key.front();
    if (c == keys::kBackspace && !currentLine_.empty()) {
        currentLine_.pop_back();
        redrawLine();
    }
    if (c == keys::kEnter) {
        if (endPending_) return true;
        if (currentLine_.empty()) {
            endPending_ = true;
            return false;
        }
    }
    endPending_ = false;
    if (c == keys::kEnter) {
        console_.print("\r\n");
        askWriteQuestion();
        return false;
    }
    if (!takesIntoLine(static_cast<unsigned char>(c))) return false;
    currentLine_ += c;
    if (currentLine_.size() == kFullLine) {
        wrapFullLine();
        return false;
    }
    printCharacter(c);
    return false;
}

void RemarksEditor::printCharacter(char c) {
    console_.print(std::string_view(&c, 1));
}

void RemarksEditor::redrawLine() {
    console_.locate(console_.cursorRow(), 1);
    console_.print(space(kClearWidth));
    console_.locate(console_.cursorRow(), 1);
    console_.print(currentLine_);
}

void RemarksEditor::askWriteQuestion() {
    console_.printLine("zapsat radek? A/N ");
    if (readAnswer() == Answer::Write) {
        writeTypedLine();
    } else {
        keepEditingLine();
    }
}

RemarksEditor::Answer RemarksEditor::readAnswer() {
    for (;;) {
        const Key key = upper(console_.nextKey());
        if (key == "N") return Answer::KeepEditing;
        if (key == "A" || key == "\r") return Answer::Write;
    }
}

// No question here: the operator types on while the line wraps, and a key typed in the meantime
// must go into the text, not be taken for an answer.
void RemarksEditor::wrapFullLine() {
    console_.locate(console_.cursorRow(), 1);
    console_.print(repeat(kClearWidth, 0));
    console_.locate(console_.cursorRow(), 1);
    const auto blank = currentLine_.find_last_of(' ', kLastWrapIndex);
    if (blank != std::string::npos) {
        // The unfinished last word moves to the next row and stays in the line.
        const std::string writtenPart = currentLine_.substr(0, blank + 1);
        currentLine_.erase(0, blank + 1);
        console_.printLine(writtenPart);
        console_.print(currentLine_);
        writeLine(writtenPart);
        return;
    }
    const std::string line = takeLine();
    writeLine(line);
    console_.printLine(line);
}

void RemarksEditor::writeTypedLine() {
    // The typed line stays on its row; the next one is typed below it.
    clearTwoRowsAbove();
    writeLine(takeLine());
}

std::string RemarksEditor::takeLine() {
    // The line leaves the editor before it is written: a line whose write fails is dropped and
    // never written again as part of the next one.
    std::string line = std::move(currentLine_);
    currentLine_.clear();
    return line;
}

void RemarksEditor::keepEditingLine() {
    clearTwoRowsAbove();
    // Back onto the row of the typed line, which loses its last character.
    console_.locate(console_.cursorRow() - 1, 1);
    console_.print(repeat(kClearWidth, 0));
    console_.locate(console_.cursorRow(), 1);
    if (!currentLine_.empty()) currentLine_.pop_back();
    console_.print(currentLine_);
}

void RemarksEditor::clearTwoRowsAbove() {
    for (int i = 0; i < 2; ++i) {
        console_.locate(console_.cursorRow() - 1, 1);
        console_.print(repeat(kClearWidth, 0));
    }
    console_.locate(console_.cursorRow(), 1);
}

void RemarksEditor::writeLine(const std::string& line) {
    channels_.output(WorkingFile::kChannel).printLine(line);
    // From the first line on, the typed remarks replace the old ones.
    lineWritten_ = true;
}

}  // namespace vhfedi
