/*
 * Counts a text as blank when the space is its only character; tabs are content.
 */
#include "text/blank.h"

namespace tk {

bool IsBlank(std::string_view value) {
    return value.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace tk
