// Value lines of the working file, and the backup after a short run.
#include "titlepage/working_file.h"

namespace vhfedi {
namespace {

bool needsQuotes(std::string_view value) {
    // An empty value leaves here first because front() and back() must not be called on an empty
    // view.
    if (value.empty()) return false;
    return value.find(',') != std::string_view::npos || value.front() == ' ' || value.back() == ' ';
}

// Where the next line starts after the one that starts at `from`.
std::size_t afterLine(std::string_view text, std::size_t from) {
    // When no line end is left the result is text.size(), which is what ends the loops that step
    // with this function. CR LF is tested before a lone CR so that the pair counts as one line end
    // and not as an extra empty line.
    const auto end = text.find_first_of("\r\n", from);
    if (end == std::string_view::npos) return text.size();
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') return end + 2;
    return end + 1;
}

// The line that starts at `from`, without its end.
std::string_view lineText(std::string_view text, std::size_t from) {
    // Without a line end the count is npos minus `from`, which substr cuts down to the rest of the
    // text.
    return text.substr(from, text.find_first_of("\r\n", from) - from);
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
    // A double quote inside a value is kept only when the line stays unquoted: a"b passes, a,"b
    // does not.
    return !(needsQuotes(value) && value.find('"') != std::string_view::npos);
}

std::optional<std::string> WorkingFile::backupAfterShortRun(std::string_view workingFile,
                                                            std::string_view completeBackup) {
    const std::string_view lines = workingFile.substr(0, workingFile.find('\x1a'));
    if (lines.empty()) return std::nullopt;
    std::string backup(lines);
    // Without this, the old backup's next line would run on from the last short line.
    if (!backup.ends_with('\r') && !backup.ends_with('\n')) backup += "\r\n";
    std::size_t rest = 0;
    // Both texts are walked in step, one old line passed for each short line. With "w1\r\nw2" over
    // "o1\r\no2\no3", rest goes 0, 4, 7 and the tail starts at o3. If the old backup has fewer
    // lines, rest stays at its size and the tail is empty.
    for (std::size_t at = 0; at < lines.size(); at = afterLine(lines, at)) {
        rest = afterLine(completeBackup, rest);
    }
    backup += completeBackup.substr(rest);
    return backup;
}

std::string_view WorkingFile::remarksOf(std::string_view page) {
    for (std::size_t at = 0; at < page.size();) {
        const std::size_t next = afterLine(page, at);
        // The whole line must equal the marker, so a blank before or after it rules the line out.
        if (lineText(page, at) == kRemarksMarker) return page.substr(next);
        at = next;
    }
    return {};
}

std::vector<std::string_view> WorkingFile::linesOf(std::string_view text) {
    text = text.substr(0, text.find('\x1a'));
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size(); at = afterLine(text, at)) {
        lines.push_back(lineText(text, at));
    }
    return lines;
}

bool WorkingFile::isComplete(Channels& channels, const std::string& name, Channel channel) {
    channels.openForInput(name, channel);
    std::string item;
    int items = 0;
    // The limit lets one item past the values be read: with 48 values a complete page stops at 49,
    // and a file of exactly 48 items is not complete.
    while (items <= kTitleValueCount && !channels.atEnd(channel)) {
        channels.readItem(channel, item);
        ++items;
    }
    channels.close(channel);
    return items > kTitleValueCount;
}

std::vector<PageFile> pagesInFolder() {
    namespace fs = std::filesystem;
    constexpr std::string_view kBandPageStart = "reg1test-";
    constexpr std::string_view kPageEnd = ".dat";
    std::vector<PageFile> pages;
    std::error_code error;
    for (fs::directory_iterator entry(".", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const bool bandPage = name.starts_with(kBandPageStart) && name.ends_with(kPageEnd);
        if (name != WorkingFile::kName && !bandPage) continue;
        // Kept apart from `error`, so an entry that can't be examined is skipped without ending
        // the listing.
        std::error_code unreadable;
        if (!entry->is_regular_file(unreadable)) continue;
        const fs::file_time_type changed = fs::last_write_time(entry->path(), unreadable);
        if (!unreadable) pages.push_back({name, changed});
    }
    return pages;
}

std::optional<std::string> newestPage(const std::vector<PageFile>& pages) {
    const PageFile* newest = nullptr;
    for (const PageFile& page : pages) {
        // The tie rule makes the result independent of the order in which the folder lists its
        // entries.
        if (newest == nullptr || page.changed > newest->changed ||
            (page.changed == newest->changed && page.name < newest->name)) {
            newest = &page;
        }
    }
    if (newest == nullptr) return std::nullopt;
    return newest->name;
}

void startFromAnotherPage(const WorkingFileNames& names, Disk& disk) {
    if (!names.startsFromAnotherPage) return;
    std::error_code error;
    // Whatever stands under the name, a folder or a broken link too, is the band's page: the
    // run then goes on with it as it does with any page.
    if (std::filesystem::exists(std::filesystem::symlink_status(names.page, error))) return;
    std::vector<PageFile> pages = pagesInFolder();
    // The page to be created must never be its own source.
    std::erase_if(pages, [&](const PageFile& page) { return page.name == names.page; });
    if (const auto newest = newestPage(pages)) {
        replaceWholeFile(names.page, readWholeFile(*newest, disk), disk);
    }
}

}  // namespace vhfedi
