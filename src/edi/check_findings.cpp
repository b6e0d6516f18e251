// The findings and the forms the EDI file check shows them in.
#include "edi/check_findings.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "textfiles/text.h"

namespace vhfedi::checking {
namespace {

bool isWordByte(char c) {
    return isDigit(c) || (upperByte(c) >= 'A' && upperByte(c) <= 'Z') || c == '/';
}

// A finding with the file's values taken out of its text: quoted values, and each word of
// letters, digits and "/" that holds a digit (numbers, calls, locators, line and column
// numbers). Findings of one kind are one fault met again.
std::string kindOf(FindingKind severity, std::string_view text) {
    std::string kind = severity == FindingKind::Error ? "E:" : "W:";
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '"') {
            const std::size_t close = text.find('"', at + 1);
            kind += "\"\"";
            at = close == std::string_view::npos ? text.size() : close + 1;
        } else if (isWordByte(text[at])) {
            std::size_t end = at;
            while (end < text.size() && isWordByte(text[end])) ++end;
            const std::string_view word = text.substr(at, end - at);
            if (std::any_of(word.begin(), word.end(), isDigit)) {
                kind += '#';
            } else {
                kind += word;
            }
            at = end;
        } else {
            kind += text[at++];
        }
    }
    return kind;
}

// The text with each byte that `escaped` picks as \xNN.
template <typename Escaped>
std::string withEscapes(std::string_view text, Escaped escaped) {
    std::string out;
    out.reserve(text.size());
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (escaped(c)) {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            out += code;
        } else {
            out.push_back(byte);
        }
    }
    return out;
}

}  // namespace

void Findings::add(std::size_t line, FindingKind kind, std::string text) {
    ++(kind == FindingKind::Error ? errors_ : warnings_);
    Kind& same = kinds_[kindOf(kind, text)];
    ++same.count;
    Kept kept{found_++, {line, kind, std::move(text)}};
    std::vector<Kept>& first = same.first;
    if (first.size() == kShownOfAKind && !kept.before(first.back())) return;
    const auto at = std::upper_bound(first.begin(), first.end(), kept,
                                     [](const Kept& a, const Kept& b) { return a.before(b); });
    first.insert(at, std::move(kept));
    if (first.size() > kShownOfAKind) first.pop_back();
}

void Findings::into(EdiCheck& check) && {
    std::vector<const Kind*> cutKinds;
    for (const auto& [text, kind] : kinds_) {
        if (kind.count > kShownOfAKind) cutKinds.push_back(&kind);
    }
    std::sort(cutKinds.begin(), cutKinds.end(), [](const Kind* a, const Kind* b) {
        return a->first.front().before(b->first.front());
    });
    for (const Kind* kind : cutKinds) {
        check.cutKinds.push_back({kind->count - kShownOfAKind, kind->first.back().finding.line});
    }
    std::vector<Kept> kept;
    for (auto& [text, kind] : kinds_) {
        std::move(kind.first.begin(), kind.first.end(), std::back_inserter(kept));
    }
    // The kinds' texts are not needed any more: a file of many kinds is not held twice.
    kinds_ = {};
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.before(b); });
    check.findings.reserve(kept.size());
    for (Kept& one : kept) check.findings.push_back(std::move(one.finding));
    check.errors = errors_;
    check.warnings = warnings_;
}

std::string shown(std::string_view text) {
    // The "..." that marks a cut value holds nothing to escape.
    return "\"" +
           withEscapes(cut(text), [](unsigned char c) { return isControlByte(c) || c >= 128; }) +
           "\"";
}

std::string shownName(std::string_view name) {
    return withEscapes(name, isControlByte);
}

std::string cut(std::string_view text) {
    if (text.size() <= kLongestShownValue) return std::string(text);
    return std::string(text.substr(0, kLongestShownValue)) + "...";
}

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::optional<std::uint64_t> wholeNumber(std::string_view text) {
    return digitsValue(text, kLargestNumber);
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upperByte(x) == upperByte(y);
           });
}

bool startsNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace vhfedi::checking
