#pragma once
// A file held as its lines, each with the bytes that ended it, so that a
// file read and written back without edits is byte for byte the same.

#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace tk::ide {

struct TextLine {
    std::string text; // without its line end
    std::string end;  // "\r\n", "\n", or "" for a last line with none
};

using LineList = std::list<TextLine>;

// The model's line rule: lines end at LF (a CR before it belongs to the
// line end); a stray CR elsewhere stays in the text. A final line end adds no empty line.
std::vector<TextLine> SplitFileLines(std::string_view bytes);

template <class Lines> std::string JoinLines(const Lines& lines) {
    std::string out;
    for (const TextLine& l : lines) {
        out += l.text;
        out += l.end;
    }
    return out;
}

// The line end the file uses: that of its first line; CR LF when it has none.
std::string FileLineEnd(std::string_view bytes);

// Gives a line the file's line end. A text ending in a stray CR takes
// CR LF, since CR then LF would read back as one line end and lose the CR.
void EndLine(TextLine& line, const std::string& eol);

// Inserts a line after `after` (at the front for lines.end()). When `after` was a last line without
// a line end, it takes `end` and the new line becomes the unterminated last line.
LineList::iterator InsertLineAfter(LineList& lines, LineList::iterator after, std::string text,
                                   const std::string& end);

// The longest line, in characters, the IDE's code editor accepts.
inline constexpr std::size_t kMaxLineLength = 1023;

// True when the text holds a control character other than tab: binary data
// that no text form or project file contains.
bool HasBinaryBytes(std::string_view text);

// True when a code line holds a byte the IDE does not load as text: a NUL,
// or the end-of-file mark (Ctrl+Z) at which its reader stops. Other control
// characters, an ESC in a string constant say, load as written.
bool HasRefusedCodeBytes(std::string_view text);

} // namespace tk::ide
