// One run of the tool: its steps, the stage that the central error handler looks at, and the
// state that the steps hand on to each other.
#pragma once

#include <optional>

#include "console/console.h"
#include "conversion/scoring.h"
#include "conversion/start_dialogue.h"
#include "dupes/dupe_sheet.h"
#include "edi/edi_writer.h"
#include "textfiles/channels.h"
#include "textfiles/runtime_error.h"
#include "titlepage/remarks_editor.h"
#include "titlepage/title_page.h"
#include "titlepage/title_page_dialogue.h"

namespace vhfedi {

// The steps of a run, in the order they follow each other. Each step returns the one after it;
// only the central handler goes back, to NewTitlePage or to EdiRecords.
enum class Step {
    StartDialogue,
    Conversion,    // <name>.log, <name>.asc and the dupe sheet <name>.abc
    TitlePage,     // backup, edit question, fields 1 to 48
    NewTitlePage,  // fields 1 to 48 afresh with an empty working file
    Remarks,
    EdiHeader,
    EdiRecords,
    Done,
};

// What the central handler looks at to decide how to go on after an error. Set by the loop at
// the start of a step, never inside one.
enum class RecoveryStage : int {
    None = 0,        // before the title page: errors end the run with the fatal report
    TitlePage = 1,   // the title page dialogue, up to the first key of the remarks
    Remarks = 2,     // the remarks editor and the closing of its files
    EdiHeader = 3,   // the EDI file name, header lines and remarks copy
    EdiRecords = 4,  // the QSO records section
};

// The state of one run, handed from step to step. The channels belong to the caller, so that
// they are closed (and a failed close reported) after the console is gone.
struct Run {
    Run(Console& c, Channels& ch)
        : console(c), channels(ch), titlePageDialogue(c, ch, titlePage), remarks(c, ch), edi(ch) {}
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    Console& console;
    Channels& channels;
    StartAnswers answers;
    ConversionTotals totals;
    bool converted = false;  // <name>.log, <name>.asc and <name>.abc are written
    DupeSheet dupes;
    TitlePage titlePage;
    RecoveryStage recoveryStage = RecoveryStage::None;
    std::optional<RuntimeError> lastError;  // the error the run took its last turn for
    TitlePageDialogue titlePageDialogue;
    RemarksEditor remarks;
    EdiWriter edi;
};

}  // namespace vhfedi
