// Test helper: the rows that list a confirmed title page value, as the dialogue lays them out
// with tab(45), without their trailing blanks as screen captures give them.
#pragma once

#include <string>
#include <vector>

#include "textfiles/text.h"
#include "titlepage/catalogue.h"

namespace vhfedi::testing {

// The value starts in this column; a prompt and " : " that reach it push the value onto a row
// of its own.
constexpr std::size_t kListedValueColumn = 45;

inline std::vector<std::string> listingRows(int field, const std::string& value) {
    const std::string head = std::string(titleField(field).prompt) + " : ";
    const std::string indent(kListedValueColumn - 1, ' ');
    if (head.size() >= kListedValueColumn) return {trimRight(head), trimRight(indent + value)};
    return {trimRight(head + indent.substr(head.size()) + value)};
}

}  // namespace vhfedi::testing
