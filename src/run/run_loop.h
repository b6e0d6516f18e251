// The loop that takes a run from step to step, with the fatal report for errors before the title
// page and the central handler for errors after it.
#pragma once

#include <string>

#include "run/run.h"
#include "run/run_report.h"

namespace vhfedi {

// Runs one step and names the one that follows it.
Step runStep(Run& run, Step step);

// Runs the steps from `first` until `stop` is next (or the run is done). An error before the
// title page, and a file that is not a plain file at any step, end the run with the fatal
// report; from the title page on the central handler restarts a step or ends the run for the
// other errors; the failed step is never resumed. A signal ends the run at the end of a step
// that is not the last. A run that does not end normally raises RunEnded (or Interrupted); the
// caller closes the channels.
void runSteps(Run& run, Step first = Step::StartDialogue, Step stop = Step::Done);

// A whole run on a console and its channels, of the whole log or (`band`, a band name) of one
// band. The report, when given, is filled in however the run ends.
void runStages(Console& console, Channels& channels, RunReport* report = nullptr,
               const std::string& band = {});

}  // namespace vhfedi
