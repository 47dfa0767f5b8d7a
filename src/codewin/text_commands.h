#pragma once
// The text transformations of the code-window commands. Each takes the
// captured selection (lines ended by CR LF, the last one possibly without)
// and returns the text to paste back. They expect non-empty text: what an
// empty selection does differs per command and is the caller's decision.

#include <string>
#include <string_view>

namespace tk {

// Puts an apostrophe after each line's leading blanks; empty lines stay.
// `lineEnd` is what ends the lines: "\n" for a file whose lines all end in
// LF, which then gives what its CR LF form would, with LF ends.
std::string CommentText(std::string_view text, std::string_view lineEnd = "\r\n");

// Removes the first apostrophe of each line, wherever it stands.
std::string UncommentText(std::string_view text, std::string_view lineEnd = "\r\n");

// Re-indents every line by `width` blanks per block level. Tabs are removed
// and the result always ends in CR LF.
std::string IndentText(std::string_view text, int width);

// What the clipboard holds after Concatenate: the earlier text directly
// followed by the newly captured one.
std::string ConcatenateText(std::string_view previous, std::string_view captured);

} // namespace tk
