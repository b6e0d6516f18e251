// Value lines of the working file and the backup copy.
#include "titlepage/working_file.h"

namespace vhfedi {
namespace {

bool needsQuotes(std::string_view value) {
    if (value.empty()) return false;
    return value.find(',') != std::string_view::npos || value.front() == ' ' || value.back() == ' ';
}

}  // namespace

std::string WorkingFile::valueLine(std::string_view value) {
    if (!needsQuotes(value)) return std::string(value);
    std::string line;
    line.reserve(value.size() + 2);
    line += '"';
    line += value;
    line += '"';
    return line;
}

bool WorkingFile::keepsWhole(std::string_view value) {
    if (value.find_first_of("\r\n") != std::string_view::npos) return false;
    if (value.starts_with('"')) return false;
    return !(needsQuotes(value) && value.find('"') != std::string_view::npos);
}

void WorkingFile::copyToBackup(Channels& channels) {
    std::string item;
    Printer& backup = channels.output(kBackupChannel);
    while (!channels.atEnd(kChannel)) {
        channels.readItem(kChannel, item);
        backup.printLine(valueLine(item));
    }
}

bool WorkingFile::isComplete(Channels& channels, const std::string& name, Channel channel) {
    channels.openForInput(name, channel);
    std::string item;
    int items = 0;
    while (items <= kTitleValueCount && !channels.atEnd(channel)) {
        channels.readItem(channel, item);
        ++items;
    }
    channels.close(channel);
    return items > kTitleValueCount;
}

}  // namespace vhfedi
