// What a contest robot does with an EDI file that breaks one of the rules it reads the file by:
// the sentences that end --check's findings, each written here once.
#pragma once

#include <string_view>

namespace vhfedi {

enum class RobotAction {
    RefusesFile,
    RefusesUpload,
    DropsRecord,
    MisreadsLines,      // at a line that does not end with CR LF
    MisreadsEveryLine,  // in a file where no line ends with CR LF
    ScoresItself,       // the points of a record are the robot's own
};

constexpr std::string_view robotActionText(RobotAction action) {
    switch (action) {
        case RobotAction::RefusesFile:
            return "the robot refuses the file";
        case RobotAction::RefusesUpload:
            return "the robot refuses the upload";
        case RobotAction::DropsRecord:
            return "the robot drops the record";
        case RobotAction::MisreadsLines:
            return "the robot reads lines up to CR LF and may misread this one and the next";
        case RobotAction::MisreadsEveryLine:
            return "the robot reads lines up to CR LF and may misread every one";
        case RobotAction::ScoresItself:
            return "robots score every QSO again themselves";
    }
    return {};
}

}  // namespace vhfedi
