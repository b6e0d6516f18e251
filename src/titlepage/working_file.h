// The title page working file reg1test.dat and its backup reg1test.bak: their names and
// channels, how a value is stored on its line, and what the backup holds after a short run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // The backup after a run that ended before its title page was complete: the lines of the
    // short working file, each as last confirmed (a missing last line end added as CR LF), then
    // the old complete backup byte for byte from the line after them to its end. Lines end at
    // CR LF, LF or a lone CR, and a character 26 ends the working file, as readLine reads them.
    // Nothing when the working file holds no line: the old backup stays as it is.
    static std::optional<std::string> backupAfterShortRun(std::string_view workingFile,
                                                          std::string_view completeBackup);

    // The remarks of a title page: every byte after its first line that reads exactly the
    // marker, empty when it has no such line. Lines end at CR LF, LF or a lone CR.
    static std::string_view remarksOf(std::string_view page);

    // The lines of a text as readLine gives them: without their ends (CR LF, LF or a lone CR),
    // up to a character 26.
    static std::vector<std::string_view> linesOf(std::string_view text);

    // Whether the file holds a whole title page: the 48 values and at least one item after them
    // (the marker line), as edit mode finds it when field 49 is due. The file is read on the
    // channel and closed again; a missing file raises error 53.
    static bool isComplete(Channels& channels, const std::string& name, Channel channel);
};

// The working file of a run and its backup: reg1test.dat and reg1test.bak, or a band's own.
struct WorkingFileNames {
    std::string page = WorkingFile::kName;
    std::string backup = WorkingFile::kBackupName;
    // A band's first title page starts from the page typed last, for another band or for the
    // whole log: copied to `page` when `page` is not there.
    bool startsFromAnotherPage = false;
};

// A title page in the folder and when it was changed last.
struct PageFile {
    std::string name;
    std::filesystem::file_time_type changed;
};

// The title pages in the current folder that a band's first page may start from: reg1test.dat
// and every reg1test-*.dat, each a plain file. A folder that cannot be listed has none.
std::vector<PageFile> pagesInFolder();

// The page changed last, to the nanosecond; on a tie the first name in byte order. Nothing
// without a page.
std::optional<std::string> newestPage(const std::vector<PageFile>& pages);

// When `names.page` is not there and another page is, copies the newest other page byte for
// byte to `names.page` (whole or not at all, as the backup is written), the other left as it is.
// Only for names that start from another page.
void startFromAnotherPage(const WorkingFileNames& names, Disk& disk);

}  // namespace vhfedi
