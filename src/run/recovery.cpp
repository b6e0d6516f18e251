// The central error handler.
#include "run/recovery.h"

namespace vhfedi {
namespace {

Recovery endWithGeneralError(Console& console) {
    console.printLine(kGeneralErrorMessage);
    return {Step::Done, true};
}

}  // namespace

Recovery recover(Console& console, RecoveryStage stage, const RuntimeError& error) {
    if (error.code() == kFileNotFound && stage == RecoveryStage::EdiRecords) {
        console.printLine(kMissingFileMessage);
        // The exchange file is opened under the same name again, so without a pause the message
        // and the attempt would repeat for ever; the key gives the operator time to restore it.
        const Key key = console.nextKey();
        if (key.front() == keys::kEscape) return endWithGeneralError(console);
        return {Step::EdiRecords, false};
    }
    if (error.code() == kFileNotFound && stage == RecoveryStage::TitlePage) {
        console.printLine(kMissingFileMessage);
        return {Step::NewTitlePage, false};
    }
    return endWithGeneralError(console);
}

}  // namespace vhfedi
