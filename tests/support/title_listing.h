// Test helper: the rows that list a confirmed title page value, as the dialogue lays them out
// with tab(45), without their trailing blanks as screen captures give them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vhfedi::testing {

// The value starts in this column; a prompt and " : " that reach it push the value onto a row
// of its own.
constexpr std::size_t kListedValueColumn = 45;

std::vector<std::string> listingRows(int field, const std::string& value);

}  // namespace vhfedi::testing
