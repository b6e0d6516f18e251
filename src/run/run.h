// One run of the tool: its steps, the stage that the central error handler looks at, and the
// state that the steps hand on to each other.
#pragma once

#include <optional>
#include <string>

#include "console/console.h"
#include "conversion/scoring.h"
#include "conversion/start_dialogue.h"
#include "dupes/dupe_sheet.h"
#include "edi/edi_writer.h"
#include "run/run_files.h"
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
    BandQuestion,  // a log of several bands in a run without a band: go on with all in one?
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
    // `runBand`: the band name of `vhfedi --band`, empty for a run of the whole log.
    Run(Console& c, Channels& ch, std::string runBand = {})
        : console(c),
          channels(ch),
          band(std::move(runBand)),
          titlePageDialogue(c, ch, titlePage, files().workingFile()),
          remarks(c, ch),
          edi(ch) {}
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    RunFiles files() const { return {answers.baseName, band, answers.logFile}; }

    Console& console;
    Channels& channels;
    const std::string band;  // a band run converts the QSO lines of this band alone
    bool converted = false;  // the conversion wrote its three files
    std::string adifSkips;   // the line telling the records of an ADIF log that are no QSO
    StartAnswers answers;
    ConversionTotals totals;
    DupeSheet dupes;
    TitlePage titlePage;
    RecoveryStage recoveryStage = RecoveryStage::None;
    std::optional<RuntimeError> lastError;  // the error the run took its last turn for
    TitlePageDialogue titlePageDialogue;
    RemarksEditor remarks;
    EdiWriter edi;
};

}  // namespace vhfedi
