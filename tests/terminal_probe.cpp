// A test program for the terminal console: a banner, a prompted line at row 10, column 5, then
// every key's codes on the screen and in probe-keys.txt until Escape; the typed line goes to
// probe-line.txt. Exit status 0, 128 + the signal when one ends the run, or the refusal's status.
#include <cstdio>
#include <fstream>
#include <string>

#include "console/signal_watch.h"
#include "console/terminal_console.h"
#include "textfiles/runtime_error.h"

namespace {

std::string codesOf(const vhfedi::Key& key) {
    std::string codes;
    for (unsigned char c : key) {
        if (!codes.empty()) codes += ' ';
        codes += std::to_string(c);
    }
    return codes;
}

int runProbe() {
    using namespace vhfedi;
    using std::string_literals::operator""s;
    TerminalConsole console;
    console.showCursor(10, 12);
    console.clearScreen();
    console.printLine("VHFEDI TERMINAL PROBE");
    // A blank from code 0, then control and 8-bit bytes that must not reach the terminal raw.
    console.printLine("ZNAKY A\0B\x01\x07\x1b\x7f\xc3\xa9Z"s);
    console.locate(10, 5);
    const std::string line = console.promptedLine("NAZEV SOUBORU");
    for (;;) {
        const Key key = console.nextKey();
        std::ofstream("probe-keys.txt", std::ios::app) << codesOf(key) << '\n';
        console.printLine("KLAVESA " + codesOf(key));
        if (key == std::string(1, keys::kEscape)) break;
    }
    std::ofstream("probe-line.txt") << line;
    return 0;
}

}  // namespace

int main() {
    vhfedi::SignalWatch signals;
    try {
        return runProbe();
    } catch (const vhfedi::Interrupted& interrupted) {
        return 128 + interrupted.signalNumber();
    } catch (const vhfedi::RunEnded& ended) {
        std::fprintf(stderr, "%s\n", ended.reason().c_str());
        return static_cast<int>(ended.outcome());
    }
}
