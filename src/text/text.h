#pragma once
// Line and word routines on byte strings (Windows-1252). A text's lines are
// the pieces between CR LF pairs.

#include <cstddef>
#include <string>
#include <string_view>

namespace tk {

inline constexpr std::string_view CrLf = "\r\n";

// Number of lines: 0 for an empty text; a final CR LF adds no empty line.
long CountLines(std::string_view text);

// Remembers where the line after the last one returned begins, so that
// reading lines 1, 2, 3 ... of one text in turn costs linear time.
struct LineCursor {
    const char* text = nullptr;
    std::size_t size = 0;
    long line = 0;        // the line returned last
    std::size_t next = 0; // where line + 1 begins
};

// Line n (from 1) without its CR LF; "" past the last line.
std::string GetLine(std::string_view text, long n, LineCursor& cursor);
std::string GetLine(std::string_view text, long n);

// Takes the next word off the front of `text`: letters, digits and the
// `extra` characters. Leading delimiters are skipped, the delimiter that
// ends the word is consumed, and trailing blanks stay in the text.
std::string GetNextPlainWord(std::string& text, std::string_view extra = "");
// The same on a view: the word is a piece of `text`, which moves past it;
// nothing is copied.
std::string_view TakePlainWord(std::string_view& text, std::string_view extra = "");

// Every occurrence of `find` (non-empty, case-sensitive) replaced; the
// replacement text is never searched again.
std::string ReplaceAll(std::string_view source, std::string_view find,
                       std::string_view replacement);

// 1-based position of the last occurrence of `find` in `text`, 0 when none.
long FindLast(std::string_view find, std::string_view text);

bool IsLetterChar(std::string_view text);
bool IsDigitChar(std::string_view text);

} // namespace tk
