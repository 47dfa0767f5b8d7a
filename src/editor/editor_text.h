#pragma once
// The editor's own text commands on the selected text: its Comment marks
// every line, blank ones too, and its Uncomment keeps the blanks around
// the apostrophe; and the search of Find and Find Next.

#include <string>
#include <string_view>

namespace tk {

// Each line: its leading blanks, "'", the line trimmed, CR LF.
std::string EditorCommentText(std::string_view text);

// Each line: the first "'" removed when the trimmed line begins with one,
// then the line trimmed at the right and CR LF.
std::string EditorUncommentText(std::string_view text);

enum class SearchDirection { Down, Up };
enum class LetterCase { Match, Ignore };

// Where `what` occurs in `text` (positions from 0), -1 when it does not.
// Down: the first occurrence at or after `start`. Up: the nearest one that
// begins at `start` - 2 or before (the search counts positions from 1 and
// steps back from the one before `start`). Ignoring case, both are
// compared in upper case.
long FindInText(std::string_view text, std::string_view what, long start, SearchDirection direction,
                LetterCase letterCase);

} // namespace tk
