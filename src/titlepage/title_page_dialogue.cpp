// The title page dialogue: the start with the backup and the edit question, the field loop with
// its refusals, the confirmation listing, the edit mode and the hand-over to the remarks.
#include "titlepage/title_page_dialogue.h"

#include <algorithm>

#include "textfiles/runtime_error.h"
#include "textfiles/text.h"
#include "titlepage/working_file.h"

namespace vhfedi {
namespace {

// Values stand in this column, behind their prompts.
constexpr int kValueColumn = 45;
// The confirmation lists at most this many fields, ending with the current one.
constexpr int kListedFields = 16;

bool allowedCharacters(const std::string& value) {
    return std::all_of(value.begin(), value.end(),
                       [](char c) { return isAllowedCharacter(static_cast<unsigned char>(c)); });
}

}  // namespace

TitlePageDialogue::TitlePageDialogue(Console& console, Channels& channels, TitlePage& titlePage,
                                     WorkingFileNames names)
    : console_(console), channels_(channels), values_(titlePage), names_(std::move(names)) {}

void TitlePageDialogue::startTitlePage() {
    console_.clearScreen();
    startFromAnotherPage(names_, channels_.disk());
    backUpWorkingFile();
    channels_.closeAll();
    console_.printLine("Chcete upravit obsah titulni strany? (A/N)");
    editMode_ = console_.askYes();
    console_.clearScreen();
    if (editMode_) channels_.openForInput(names_.backup, WorkingFile::kBackupChannel);
    newTitlePage();
}

// The backup is what edit mode offers, so it must hold what the operator confirmed last. A run
// that ended before its title page was complete left a short working file: copied alone over a
// complete backup, it would take the rest of the last whole title page with it, so the backup
// keeps that rest behind the short file's lines. Without a working file the title page starts
// empty: its error 53 comes here, before any backup is touched.
void TitlePageDialogue::backUpWorkingFile() {
    const bool complete = WorkingFile::isComplete(channels_, names_.page, WorkingFile::kChannel);
    std::string backup = readWholeFile(names_.page, channels_.disk());
    if (!complete && backupIsComplete()) {
        std::string oldBackup = readWholeFile(names_.backup, channels_.disk());
        auto merged = WorkingFile::backupAfterShortRun(backup, oldBackup);
        if (!merged) {
            keptRemarks_ = WorkingFile::remarksOf(oldBackup);
            return;
        }
        backup = std::move(*merged);
    }
    replaceWholeFile(names_.backup, backup, channels_.disk());
    keptRemarks_ = WorkingFile::remarksOf(backup);
}

bool TitlePageDialogue::backupIsComplete() {
    try {
        return WorkingFile::isComplete(channels_, names_.backup, WorkingFile::kBackupChannel);
    } catch (const RuntimeError&) {
        // No backup, or one that cannot be read: the working file is copied over it.
        channels_.close(WorkingFile::kBackupChannel);
        return false;
    }
}

void TitlePageDialogue::offer(int field, std::string value) {
    offers_.at(static_cast<std::size_t>(field)) = std::move(value);
}

void TitlePageDialogue::newTitlePage() {
    do {
        openNewWorkingFile();
    } while (!enterFields());
}

void TitlePageDialogue::openNewWorkingFile() {
    channels_.close(WorkingFile::kChannel);
    // Written through, so that every confirmed line is on the disk at once.
    channels_.openForOutput(names_.page, WorkingFile::kChannel, true);
    console_.showCursor(10, 12);
    console_.printLine("[REG1TEST;1]");
}

bool TitlePageDialogue::enterFields() {
    int fieldNumber = 1;
    for (;;) {
        const TitleField& field = titleField(fieldNumber);
        showPrompt(field);
        std::string value;
        if (editMode_ && !oldValueTaken_) {
            switch (takeOldValue(field, value)) {
                case OldValue::BackupEnded:
                    return false;
                case OldValue::Remarks:
                    return true;
                case OldValue::Taken:
                    break;
            }
        } else if (!editMode_ && !offerShown_ && offers_[static_cast<std::size_t>(field.number)]) {
            value = offeredValue(field);
        } else {
            if (field.isRemarks) {
                console_.endLine();
                return true;
            }
            if (!typeValue(field, value)) continue;
        }
        if (!confirmValue(field, value)) continue;
        channels_.output(WorkingFile::kChannel).printLine(WorkingFile::valueLine(value));
        ++fieldNumber;
    }
}

void TitlePageDialogue::showPrompt(const TitleField& field) {
    console_.print(field.prompt);
    if (!field.showsBandTable) return;
    console_.endLine();
    const BandTable& table = bandTable();
    console_.printLine(table.heading);
    for (std::string_view band : table.bands) console_.printLine(band);
}

TitlePageDialogue::OldValue TitlePageDialogue::takeOldValue(const TitleField& field,
                                                            std::string& value) {
    if (channels_.atEnd(WorkingFile::kBackupChannel)) {
        console_.clearScreen();
        console_.printLine("vychozi soubor neni k dispozici, nebo neni kompletni.");
        console_.printLine("Musite vypsat novy.");
        channels_.closeAll();
        editMode_ = false;
        return OldValue::BackupEnded;
    }
    if (field.isRemarks) {
        oldValueTaken_ = false;
        console_.printLine("OPRAVY ZAKLADNICH UDAJU TITULNI STRANY USPESNE UKONCENY.");
        console_.printLine("Nyni nasleduje zapis poznamek a doplnku k deniku.");
        console_.printLine(keptRemarks_.empty()
                               ? "Tuto cast musite zapsat celou znovu."
                               : "Dosavadni poznamky ponecha 2x <ENTER>, novy text je nahradi:");
        console_.printLine("Ukoncete 2x <ENTER>");
        for (std::string_view line : WorkingFile::linesOf(keptRemarks_)) console_.printLine(line);
        return OldValue::Remarks;
    }
    value = channels_.readItem(WorkingFile::kBackupChannel);
    // A figure the log tells has changed since the old page when the log was mended or another
    // log is converted: the log's value is shown then, so that A takes what the log holds.
    const auto logValue = loggedValue(field);
    if (logValue && asStored(field, *logValue) != asStored(field, value)) value = *logValue;
    oldValueTaken_ = true;
    console_.tab(kValueColumn);
    console_.printLine(value);
    return OldValue::Taken;
}

std::optional<std::string> TitlePageDialogue::loggedValue(const TitleField& field) const {
    const auto& offered = offers_[static_cast<std::size_t>(field.number)];
    if (!offered) return std::nullopt;
    return field.upperCase ? upper(*offered) : *offered;
}

std::string TitlePageDialogue::asStored(const TitleField& field, std::string_view value) {
    return trim(field.upperCase ? upper(value) : value);
}

std::string TitlePageDialogue::offeredValue(const TitleField& field) {
    std::string value = *loggedValue(field);
    offerShown_ = true;
    console_.tab(kValueColumn);
    console_.printLine(value);
    return value;
}

bool TitlePageDialogue::typeValue(const TitleField& field, std::string& value) {
    // Commas are part of the value here: the band table itself asks for "1,3 GHz".
    value = console_.promptedLine("", true);
    if (field.upperCase) value = upper(value);
    if (value.size() > maxValueLength) {
        console_.printLine("zapis je prilis dlouhy");
        return false;
    }
    // A date, locator or number the robots cannot read is refused as a short band is.
    if (value.size() < field.minLength || !hasValueForm(field.form, value)) {
        console_.printLine("neuplny nebo nespravny udaj");
        return false;
    }
    console_.clearScreen();
    console_.print(field.prompt);
    console_.tab(kValueColumn);
    console_.printLine(value);
    return true;
}

bool TitlePageDialogue::confirmValue(const TitleField& field, const std::string& value) {
    // A value that its line could not give back whole would shift every later value.
    if (!allowedCharacters(value) || !WorkingFile::keepsWhole(value)) {
        console_.printLine("byl zadan nepovoleny znak!");
        return false;
    }
    values_.setValue(field.number, value);
    console_.clearScreen();
    showRecentFields(field.number);
    console_.printLine("JE ZAPIS SPRAVNY? (A/N)");
    for (;;) {
        console_.waitForKey();
        const Key key = upper(console_.readKey());
        if (key.empty()) continue;
        if (key.front() == keys::kEscape) throw RunEnded(RunOutcome::OperatorEnded);
        if (key != "A") return false;
        console_.clearScreen();
        showRecentFields(field.number);
        oldValueTaken_ = false;
        offerShown_ = false;
        return true;
    }
}

void TitlePageDialogue::showRecentFields(int field) {
    const int first = field > kListedFields - 1 ? field - (kListedFields - 1) : 1;
    for (int k = first; k <= field; ++k) {
        console_.print(titleField(k).prompt);
        console_.print(" : ");
        console_.tab(kValueColumn);
        console_.printLine(values_.value(k));
    }
    console_.endLine();
    console_.endLine();
}

}  // namespace vhfedi
