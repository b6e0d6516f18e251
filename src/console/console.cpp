// Key questions and the line input shared by every console.
#include "console/console.h"

#include "textfiles/text.h"

namespace vhfedi {
namespace {
// Once a line is this long, further characters only sound the bell. Enter and Backspace are tested
// before the length, so a full line can still be ended or shortened.
constexpr std::size_t kMaxLineLength = 255;
}

Key Console::nextKey() {
    for (;;) {
        waitForKey();
        Key key = readKey();
        if (!key.empty()) return key;
    }
}

// A single key settles the question: whatever is not a or A counts as no and is not asked again.
// An arrow key starts with code 0, so it is a no as well.
bool Console::askYes() {
    return upper(nextKey()).starts_with('A');
}

std::string Console::typeLine() {
    std::string line;
    for (;;) {
        const Key key = nextKey();
        if (key.size() != 1) continue;  // arrows and function keys do nothing here
        const char c = key.front();
        if (c == keys::kEnter) break;
        if (c == keys::kBackspace) {
            // With nothing typed, Backspace leaves the screen alone, so it cannot eat into the
            // prompt.
            if (!line.empty()) {
                line.pop_back();
                screen_.stepBack();
                screen_.putCharacter(' ');
                screen_.stepBack();
            }
            continue;
        }
        if (line.size() >= kMaxLineLength) {
            beep();
            continue;
        }
        line.push_back(c);
        screen_.putCharacter(static_cast<unsigned char>(c));
    }
    screen_.endLine();
    return line;
}

std::string Console::promptedLine(std::string_view prompt, bool commasAllowed) {
    for (;;) {
        screen_.print(prompt);
        screen_.print("? ");
        const std::string line = typeLine();
        std::string item;
        if (replyAsItem(line, commasAllowed, item)) return item;
        screen_.printLine("Redo from start");
    }
}

bool replyAsItem(std::string_view line, bool commasAllowed, std::string& item) {
    const std::string text = trim(line);
    if (commasAllowed) {
        // The length test keeps a lone quote from serving as both the opening and the closing one;
        // it falls to the next branch and gives an empty item.
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
            item = text.substr(1, text.size() - 2);
        } else if (!text.empty() && text.front() == '"' && text.find('"', 1) == std::string::npos) {
            item = text.substr(1);
        } else {
            item = text;
        }
        return true;
    }
    if (!text.empty() && text.front() == '"') {
        const auto close = text.find('"', 1);
        if (close == std::string::npos) {
            item = text.substr(1);
            return true;
        }
        // The item is set even when the reply is then refused: "a" ,b stores a and returns false,
        // so callers must test the result first.
        item = text.substr(1, close - 1);
        // Only blanks may follow the closing quote: anything else is a second item.
        return trim(std::string_view(text).substr(close + 1)).empty();
    }
    if (text.find(',') != std::string::npos) return false;
    item = text;
    return true;
}

}  // namespace vhfedi
