// Messages of the run-time errors.
#include "textfiles/runtime_error.h"

#include "textfiles/text.h"

namespace vhfedi {

// Supplies the fixed message for an error number and builds the line about an error for stderr.
// The RuntimeError constructors store what errorMessage returns as text_, and description() joins
// that text or the reason to the file name, which shownOnStderr cleans first. A number without a
// case of its own gets "Unprintable error".
std::string errorMessage(int code) {
    switch (code) {
        case kIllegalFunctionCall:
            return "Illegal function call";
        case kOverflow:
            return "Overflow";
        case kBadFileNumber:
            return "Bad file name or number";
        case kFileNotFound:
            return "File not found";
        case kBadFileMode:
            return "Bad file mode";
        case kFileAlreadyOpen:
            return "File already open";
        case kDeviceIoError:
            return "Device I/O error";
        case kDiskFull:
            return "Disk full";
        case kInputPastEnd:
            return "Input past end of file";
        case kBadFileName:
            return "Bad file name";
        case kPermissionDenied:
            return "Permission denied";
        case kPathFileAccessError:
            return "Path/File access error";
        case kPathNotFound:
            return "Path not found";
        default:
            return "Unprintable error";
    }
}

std::string shownOnStderr(std::string_view name) {
    std::string shown(name);
    for (char& c : shown) {
        if (isControlByte(static_cast<unsigned char>(c))) c = '?';
    }
    return shown;
}

std::string RuntimeError::description() const {
    // A given reason takes the place of the number's message.
    const std::string& told = reason_.empty() ? text_ : reason_;
    if (file_.empty()) return told;
    std::string place = shownOnStderr(file_);
    if (line_ > 0) place += ":" + std::to_string(line_);
    return place + ": " + told;
}

}  // namespace vhfedi
