// The entries of a written dupe sheet read back from its text, for tests that check the sheet's
// order and marks through the file the operator gets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vhfedi::testing {

// The entries in sheet order (down each column, the columns of a page in turn, page after page),
// each with its "*D" when it has one. Each page is its head, the star line, its rows, then an
// empty line or a line of 71 blanks before the form feed line, or the form feed line at once.
std::vector<std::string> sheetEntries(std::string_view sheet);

}  // namespace vhfedi::testing
