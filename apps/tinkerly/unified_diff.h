#pragma once
// A unified diff of two texts, line by line, for showing what a run would
// change.

#include <string>
#include <string_view>

namespace tk::cli {

// "--- a/NAME" / "+++ b/NAME" and hunks with three lines of context; ""
// when the texts are equal. Lines keep their own ends (a CR shows as the
// text's last byte before the LF, as diff shows it).
std::string UnifiedDiff(std::string_view before, std::string_view after, const std::string& name);

} // namespace tk::cli
