// The listing rows of a confirmed title page value.
#include "support/title_listing.h"

#include "textfiles/text.h"
#include "titlepage/catalogue.h"

namespace vhfedi::testing {

std::vector<std::string> listingRows(int field, const std::string& value) {
    const std::string head = std::string(titleField(field).prompt) + " : ";
    const std::string indent(kListedValueColumn - 1, ' ');
    if (head.size() >= kListedValueColumn) return {trimRight(head), trimRight(indent + value)};
    return {trimRight(head + indent.substr(head.size()) + value)};
}

}  // namespace vhfedi::testing
