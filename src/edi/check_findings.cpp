// The findings and the forms the EDI file check shows them in.
#include "edi/check_findings.h"

#include <algorithm>
#include <cstdio>

#include "textfiles/text.h"

namespace vhfedi::checking {

std::vector<EdiFinding> Findings::byLine() && {
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const EdiFinding& a, const EdiFinding& b) { return a.line < b.line; });
    return std::move(findings_);
}

std::string shown(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == kLongest) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (isControlByte(c) || c >= 128) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out + "\"";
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

std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

}  // namespace vhfedi::checking
