// The start dialogue of the conversion.
#include "conversion/start_dialogue.h"

#include "console/console.h"
#include "textfiles/channels.h"
#include "textfiles/text.h"

namespace vhfedi {
namespace {

// Asks the opening questions one screen at a time, redrawing the banner before each and placing
// the cursor at row 10, column 5, where the prompt or question starts. The typed log name is used
// twice: stripped to a base name, and whole to pick the log. What that pick finds decides whether
// the distance question appears.
void showQuestionScreen(Console& console) {
    showScreen(console, BannerVersion::Zero);
    console.locate(10, 5);
}

// The size test comes first, since a shorter reply would make the start of substr wrap around.
// Only the reply is upper-cased, so the extension must be passed in capitals.
bool endsWithExtension(std::string_view reply, std::string_view upperExtension) {
    return reply.size() >= upperExtension.size() &&
           upper(reply.substr(reply.size() - upperExtension.size())) == upperExtension;
}

bool askQuestion(Console& console, std::string_view question) {
    showQuestionScreen(console);
    console.printLine(question);
    return console.askYes();
}

}  // namespace

void showScreen(Console& console, BannerVersion version) {
    console.clearScreen();
    console.printLine(
        "           PROGRAM PRO PREVOD DAT Z FORMATU N6TR DO FORMATU EUROPEAN VHF A EDI");
    console.printLine(version == BannerVersion::Zero ? "                           VERZE 2.0"
                                                     : "                           VERZE 2.O");
}

std::string baseNameOf(std::string_view reply) {
    for (const std::string_view extension : {".DAT", ".ADI", ".ADIF"}) {
        if (endsWithExtension(reply, extension)) {
            // One extension goes, never two: "a.dat.dat" gives "a.dat", and ".dat" alone gives an
            // empty name.
            reply.remove_suffix(extension.size());
            break;
        }
    }
    return std::string(reply);
}

LogChoice findLog(std::string_view reply, Disk& disk) {
    if (endsWithExtension(reply, ".ADI") || endsWithExtension(reply, ".ADIF")) {
        const std::string named(reply);
        return {named, fileExists(named, disk)};
    }
    const std::string base = baseNameOf(reply);
    const std::string dat = base + ".dat";
    if (fileExists(dat, disk)) return {dat, false};
    for (const std::string_view extension : {".adi", ".adif"}) {
        const std::string adif = base + std::string(extension);
        if (fileExists(adif, disk)) return {adif, true};
    }
    return {dat, false};
}

StartAnswers runStartDialogue(Console& console, Disk& disk) {
    StartAnswers answers;
    showQuestionScreen(console);
    const std::string reply = console.promptedLine("NAZEV SOUBORU");
    answers.baseName = baseNameOf(reply);
    // Takes the raw reply, because baseName has already lost the ".adi" or ".adif" that findLog
    // tests for.
    const LogChoice log = findLog(reply, disk);
    answers.logFile = log.file;
    answers.adifLog = log.adif;
    for (;;) {
        showQuestionScreen(console);
        // Upper-cased before the test, which refuses small letters: "jo70aa" passes as "JO70AA".
        const std::string reply = upper(console.promptedLine("VLASTNI LOKATOR"));
        // Six characters exactly: with more, the own-square QSO would score 0 and field 5 of the
        // title page would hold no locator.
        if (isWellFormedLocator(reply)) {
            answers.ownLocator = reply;
            break;
        }
    }
    // For an ADIF log the || stops before askQuestion, so the operator's next key answers the dupe
    // question.
    answers.checkDistances =
        answers.adifLog || askQuestion(console, "KONTROLOVAT VZDALENOSTI? (Ano/Ne)");
    answers.processDupes = askQuestion(console, "ZPRACOVAT DUPE-LOG? (Ano/Ne)");
    showScreen(console, BannerVersion::Zero);
    answers.ownPoint = locatorToGeoPoint(std::string_view(answers.ownLocator).substr(0, 6));
    return answers;
}

}  // namespace vhfedi
