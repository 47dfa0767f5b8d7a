#pragma once
// Topic entries of a help project's RTF source. A topic is a title footnote
// line ("${\footnote Title}") optionally followed by an index footnote line
// ("+{\footnote index:00042"); the entry is "Title, 00042", or the title
// alone without an index line. Lines end at CR LF, LF or a lone CR.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

std::vector<std::string> ReadHelpTopics(std::string_view text);

// The context ID an entry (or typed text) names: the five characters that
// start two after its first comma, blanks trimmed, as a number from 0 to
// 32767; nullopt when there is no comma or they are not such a number.
std::optional<int> HelpContextIdOf(std::string_view entry);

} // namespace tk
