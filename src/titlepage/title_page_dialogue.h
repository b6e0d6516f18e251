// The title page stage: backs up and offers the old working file, leads the operator through
// fields 1 to 48 with a confirmation of every value, up to the hand-over to the remarks editor.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "textfiles/channels.h"
#include "titlepage/catalogue.h"
#include "titlepage/title_page.h"
#include "titlepage/working_file.h"

namespace vhfedi {

class TitlePageDialogue {
public:
    TitlePageDialogue(Console& console, Channels& channels, TitlePage& titlePage,
                      WorkingFileNames names = {});

    // The whole stage: starts a band's first page from another one, backs up the old working
    // file, asks whether to edit it, then runs newTitlePage. A missing working file raises error
    // 53; the caller then goes on at newTitlePage.
    void startTitlePage();

    // Starts the entry afresh at field 1 with an empty working file and returns when field 49 is
    // reached; the working file is still open on its channel then, and in edit mode the backup
    // on its own. Escape at a confirmation raises RunEnded(OperatorEnded).
    void newTitlePage();

    // A value the run already knows for a field (the own locator, the QSO count): in a new title
    // page it is offered for confirmation before the field is asked; in edit mode it is shown
    // instead of the old value when the two differ.
    void offer(int field, std::string value);

    // The remarks of the old page (the backup as this run left it) when edit mode reached the
    // remarks: they stay unless the operator writes a remark line. Empty otherwise.
    std::string_view keptRemarks() const {
        return editMode_ ? std::string_view(keptRemarks_) : std::string_view();
    }

private:
    enum class OldValue { Taken, BackupEnded, Remarks };

    // Writes the backup from the working file as it stands, and from the old backup when the
    // working file is short and the old backup complete.
    void backUpWorkingFile();
    bool backupIsComplete();
    void openNewWorkingFile();
    // False when the backup ran out in edit mode and the entry has to start again.
    bool enterFields();
    void showPrompt(const TitleField& field);
    OldValue takeOldValue(const TitleField& field, std::string& value);
    // The value the log tells for the field, upper-cased where the field is; nothing when the
    // run has none.
    std::optional<std::string> loggedValue(const TitleField& field) const;
    // A value as its line would store it, for telling whether two values differ.
    static std::string asStored(const TitleField& field, std::string_view value);
    std::string offeredValue(const TitleField& field);
    // False when the typed value is refused (its message is shown).
    bool typeValue(const TitleField& field, std::string& value);
    // False when the value is refused or not confirmed: the same field is asked again.
    bool confirmValue(const TitleField& field, const std::string& value);
    void showRecentFields(int field);

    Console& console_;
    Channels& channels_;
    TitlePage& values_;
    const WorkingFileNames names_;
    bool editMode_ = false;
    bool oldValueTaken_ = false;
    std::array<std::optional<std::string>, kTitleFieldCount + 1> offers_{};  // by field number
    bool offerShown_ = false;  // the current field's offer was shown and not confirmed
    std::string keptRemarks_;  // the remarks of the backup edit mode reads
};

}  // namespace vhfedi
