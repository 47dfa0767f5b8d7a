#pragma once
// The converter's word scanners. Each takes words off the front of a text,
// or, in its cursor form, off a TextCursor, so that a loop over one long
// line does not shorten the text on every call.

#include <cstddef>
#include <string>
#include <string_view>

namespace tk {

struct ErrorReporter;

// A read position in a text that the scanners move on. `end` stops before
// the trailing blanks: once there, the rest of the text is blank.
struct TextCursor {
    explicit TextCursor(std::string_view text);
    bool AtBlank() const { return pos >= end; }
    std::string_view Rest() const { return text.substr(pos); }

    std::string_view text;
    std::size_t pos = 0;
    std::size_t end = 0;
};

// Words of Basic source: runs of letters, digits, underscores, "!", "'",
// double quotes and full stops; any other character separates them. The
// text loses everything up to and including the delimiter after the word.
// A failure is reported naming "GetNextVBWord" and gives an empty word.
std::string GetNextVBWord(std::string& text, ErrorReporter& reporter);
std::string GetNextVBWord(TextCursor& cursor, ErrorReporter& reporter);
// The same scan for declarations, whose failure goes to the reporter's own
// box ("Tinkerly Error" with the error's text, in the add-in).
std::string GetNextVBWordOwnBox(std::string& text, ErrorReporter& reporter);
std::string GetNextVBWordOwnBox(TextCursor& cursor, ErrorReporter& reporter);
std::string NextVBWord(TextCursor& cursor);

// The text GetNextWord scans, its length, and the position (from 1) of the
// next character to look at; the caller sets all three.
struct WordScan {
    std::string WordText;
    long WordLength = 0;
    long WordPos = 1;
};

// The next run of blanks, word, line break (CR or CR LF) or marker
// character (codes 223, 181, 239, 167); "" at the end of the text.
// A failure is reported naming "GetNextWord".
std::string GetNextWord(WordScan& scan, ErrorReporter& reporter);

// The next operand of an expression: a quoted string stays one word, and
// so does a bracketed call such as Trim(a); an unmatched ")" is dropped
// and, while a "(" is unmatched, the word loses its first "(".
// A failure is reported naming "GetNextPSOWord".
std::string GetNextPSOWord(std::string& text, ErrorReporter& reporter);
std::string GetNextPSOWord(TextCursor& cursor, ErrorReporter& reporter);
std::string NextPSOWord(TextCursor& cursor);

// What successive GetNextPlainWord calls on the same text give, as a view
// into the cursor's text.
std::string_view NextPlainWord(TextCursor& cursor, std::string_view extra);

} // namespace tk
