/*
 * Takes words off the front of a text, each scanner with its own rule for what a word is.
 * NextVBWord and NextPSOWord move a TextCursor; the GetNext forms around them turn an exception
 * into a report and an empty word. The overloads on a std::string run the same scan through
 * TakeFront, which erases what was consumed. GetNextWord instead keeps a position counted from 1
 * in its WordScan, and NextPlainWord has no reporter, so it copies nothing and returns a view.
 */
#include "text/word_scanners.h"

#include "text/basic_error.h"
#include "text/blank.h"
#include "text/replace.h"
#include "text/report_error_text.h"
#include "text/run_time_error.h"
#include "text/text.h"

#include <algorithm>

namespace tk {

namespace {

bool IsLetterOrDigit(char c) {
    std::string_view one(&c, 1);
    return IsLetterChar(one) || IsDigitChar(one);
}

// The extra word characters are one to four: a loop beats a call to memchr.
bool IsExtra(char c, std::string_view extra) {
    for (char e : extra)
        if (e == c)
            return true;
    return false;
}

bool IsVBWordChar(char c) {
    return IsLetterOrDigit(c) || c == '_' || c == '!' || c == '\'' || c == '"' || c == '.';
}

bool IsOperandChar(char c) {
    return IsVBWordChar(c) || c == '(' || c == ')' || c == '[' || c == ']';
}

// The text reported is looked up from the number; the exception's own message is not used.
void Report(ErrorReporter& reporter, const std::exception& e, const char* procedure) {
    int number = BasicErrorNumber(e);
    reporter.Report(number, ErrorText(number), procedure);
}

// Runs a cursor scan over `text` and drops what it consumed.
template <class Scan> std::string TakeFront(std::string& text, Scan&& scan) {
    TextCursor cursor(text);
    std::string word = scan(cursor);
    text.erase(0, cursor.pos);
    return word;
}

} // namespace

// `end` leaves out trailing spaces, and only spaces: "ab  " gives 2, a text of nothing but spaces
// gives 0.
TextCursor::TextCursor(std::string_view t) : text(t) {
    std::size_t last = text.find_last_not_of(' ');
    end = last == std::string_view::npos ? 0 : last + 1;
}

// From "x = 1" the first call takes "x" and the space after it; the next skips "= " and takes "1".
// With no word character left the word is empty and the cursor stands at `end`.
std::string NextVBWord(TextCursor& c) {
    // The word's characters lie together: taken in one piece, not one by one.
    std::size_t p = c.pos;
    while (p < c.end && !IsVBWordChar(c.text[p]))
        ++p;
    const std::size_t begin = p;
    while (p < c.end && IsVBWordChar(c.text[p]))
        ++p;
    std::string word(c.text.substr(begin, p - begin));
    // The delimiter that ends a word goes with it.
    if (p < c.end)
        ++p;
    // Written last, so the cursor has not moved if building the word throws.
    c.pos = p;
    return word;
}

std::string GetNextVBWord(TextCursor& cursor, ErrorReporter& reporter) {
    try {
        return NextVBWord(cursor);
    } catch (const std::exception& e) {
        Report(reporter, e, "GetNextVBWord");
        return {};
    }
}

std::string GetNextVBWordOwnBox(TextCursor& cursor, ErrorReporter& reporter) {
    try {
        return NextVBWord(cursor);
    } catch (const std::exception& e) {
        int number = BasicErrorNumber(e);
        reporter.ReportInOwnBox(number, ErrorText(number), "GetNextVBWord");
        return {};
    }
}

std::string GetNextVBWord(std::string& text, ErrorReporter& reporter) {
    return TakeFront(text, [&](TextCursor& c) { return GetNextVBWord(c, reporter); });
}

std::string GetNextVBWordOwnBox(std::string& text, ErrorReporter& reporter) {
    return TakeFront(text, [&](TextCursor& c) { return GetNextVBWordOwnBox(c, reporter); });
}

// A word here is a run of spaces, a line end, one of four special characters, or a run of anything
// else, so nothing is skipped: "ab  c" gives "ab", "  " and "c". The word is empty once WordPos is
// past the limit.
std::string GetNextWord(WordScan& s, ErrorReporter& reporter) {
    std::string word;
    try {
        // Past the end of the text a character reads as nothing, as Mid does.
        long limit = std::min(s.WordLength, static_cast<long>(s.WordText.size()));
        if (s.WordPos < 1 && s.WordPos <= s.WordLength)
            Raise(err::InvalidProcedureCall);
        bool blanks = false;
        while (s.WordPos <= limit) {
            char c = s.WordText[static_cast<std::size_t>(s.WordPos - 1)];
            unsigned char code = static_cast<unsigned char>(c);
            // The position moves on before the character is judged, so each branch that leaves the
            // character for the next word steps back by one.
            ++s.WordPos;
            if (c == ' ') {
                if (blanks) {
                    word.push_back(c);
                } else if (word.empty()) {
                    word.push_back(c);
                    blanks = true;
                } else {
                    --s.WordPos;
                    return word;
                }
            } else if (c == '\r') {
                if (!word.empty()) {
                    --s.WordPos;
                    return word;
                }
                word.push_back(c);
                // CR LF is one word. A CR not followed by LF, or standing at the limit, is a word
                // alone.
                if (s.WordPos <= limit &&
                    s.WordText[static_cast<std::size_t>(s.WordPos - 1)] == '\n') {
                    word.push_back('\n');
                    ++s.WordPos;
                }
                return word;
            } else if (code == 223 || code == 181 || code == 239 || code == 167) {
                if (word.empty())
                    return std::string(1, c);
                --s.WordPos;
                return word;
            } else if (blanks) {
                --s.WordPos;
                return word;
            } else {
                word.push_back(c);
            }
        }
    } catch (const std::exception& e) {
        // Unlike the other scanners, what was gathered before the failure is still returned.
        Report(reporter, e, "GetNextWord");
    }
    return word;
}

// Gathers operand characters, and anything at all between quotes, until another character ends the
// word; that character is consumed. Parentheses outside quotes are counted within one call only.
// "f(x) y" gives "f(x)" first, while "(a + b)" gives "a" and then "b", each without its unpaired
// parenthesis.
std::string NextPSOWord(TextCursor& c) {
    std::string word;
    int depth = 0;
    bool inQuote = false;
    while (!c.AtBlank()) {
        char ch = c.text[c.pos];
        if (ch == '"')
            inQuote = !inQuote;
        if (ch == '(' && !inQuote) {
            ++depth;
        } else if (ch == ')' && !inQuote) {
            // A ")" with no "(" in this call is dropped, and the count goes back to 0 so that a
            // later "(" is still seen as open.
            if (--depth < 0) {
                depth = 0;
                ++c.pos;
                continue;
            }
        }
        // The closing quote has already cleared `inQuote`, but IsOperandChar accepts it, so it
        // stays in the word.
        if (inQuote || IsOperandChar(ch)) {
            word.push_back(ch);
            ++c.pos;
            continue;
        }
        ++c.pos;
        if (IsBlank(word))
            continue;
        if (depth > 0)
            ReplaceFirst(word, "(", "");
        // Tested again because a word that was only "(" is empty by now; the scan then goes on to
        // the next one.
        if (!IsBlank(word))
            return word;
    }
    if (depth > 0)
        ReplaceFirst(word, "(", "");
    return word;
}

std::string GetNextPSOWord(TextCursor& cursor, ErrorReporter& reporter) {
    try {
        return NextPSOWord(cursor);
    } catch (const std::exception& e) {
        Report(reporter, e, "GetNextPSOWord");
        return {};
    }
}

std::string GetNextPSOWord(std::string& text, ErrorReporter& reporter) {
    return TakeFront(text, [&](TextCursor& c) { return GetNextPSOWord(c, reporter); });
}

// The word returned is a view into the cursor's text, valid only as long as those bytes stay
// unchanged.
std::string_view NextPlainWord(TextCursor& c, std::string_view extra) {
    // A word is one run of word characters, so it is a piece of the text.
    auto inWord = [&](char ch) { return IsLetterOrDigit(ch) || IsExtra(ch, extra); };
    while (!c.AtBlank() && !inWord(c.text[c.pos]))
        ++c.pos;
    std::size_t start = c.pos;
    while (!c.AtBlank() && inWord(c.text[c.pos]))
        ++c.pos;
    std::string_view word = c.text.substr(start, c.pos - start);
    if (!c.AtBlank())
        ++c.pos; // the delimiter that ended the word
    return word;
}

} // namespace tk
