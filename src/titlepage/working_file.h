// The title page working file reg1test.dat and its backup reg1test.bak: their names and
// channels, how a value is stored on its line, and the copy of the old file into the backup.
#pragma once

#include <string>
#include <string_view>

#include "textfiles/channels.h"
#include "titlepage/catalogue.h"

namespace vhfedi {

// Lines 1 to 48 hold the values of fields 1 to 48, then comes the marker line and the remark
// lines. Every reader takes a value line back with readItem, so a value that readItem would cut
// (a comma, a blank at either end) is stored inside double quotes.
struct WorkingFile {
    static constexpr const char* kName = "reg1test.dat";
    static constexpr const char* kBackupName = "reg1test.bak";
    static constexpr Channel kChannel = Channel::WorkingFile;
    static constexpr Channel kBackupChannel = Channel::Backup;
    static constexpr std::string_view kRemarksMarker = "[Remarks]";

    // The line that stores the value: the value itself, or the value inside double quotes.
    static std::string valueLine(std::string_view value);

    // Whether readItem gives the value back whole from its line. It cannot for a line end inside
    // the value, a double quote at its start, or a double quote in a value that needs quotes:
    // readItem has no way to take a double quote into a quoted item.
    static bool keepsWhole(std::string_view value);

    // Every item of the working file on the working channel becomes one line of the backup on
    // the backup channel, stored by the same rule as the values.
    static void copyToBackup(Channels& channels);

    // Whether the file holds a whole title page: the 48 values and at least one item after them
    // (the marker line), as edit mode finds it when field 49 is due. The file is read on the
    // channel and closed again; a missing file raises error 53.
    static bool isComplete(Channels& channels, const std::string& name, Channel channel);
};

}  // namespace vhfedi
