// The start dialogue of the conversion.
#include "conversion/start_dialogue.h"

#include "console/console.h"
#include "textfiles/text.h"

namespace vhfedi {
namespace {

void showQuestionScreen(Console& console) {
    showScreen(console, BannerVersion::Zero);
    console.locate(10, 5);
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
    constexpr std::string_view kExtension = ".DAT";
    if (reply.size() >= kExtension.size() &&
        upper(reply.substr(reply.size() - kExtension.size())) == kExtension) {
        reply.remove_suffix(kExtension.size());
    }
    return std::string(reply);
}

StartAnswers runStartDialogue(Console& console) {
    StartAnswers answers;
    showQuestionScreen(console);
    answers.baseName = baseNameOf(console.promptedLine("NAZEV SOUBORU"));
    for (;;) {
        showQuestionScreen(console);
        const std::string reply = upper(console.promptedLine("VLASTNI LOKATOR"));
        // Six characters exactly: with more, the own-square QSO would score 0 and field 5 of the
        // title page would hold no locator.
        if (isWellFormedLocator(reply)) {
            answers.ownLocator = reply;
            break;
        }
    }
    answers.checkDistances = askQuestion(console, "KONTROLOVAT VZDALENOSTI? (Ano/Ne)");
    answers.processDupes = askQuestion(console, "ZPRACOVAT DUPE-LOG? (Ano/Ne)");
    showScreen(console, BannerVersion::Zero);
    answers.ownPoint = locatorToGeoPoint(std::string_view(answers.ownLocator).substr(0, 6));
    return answers;
}

}  // namespace vhfedi
