/*
 * Counts and reads CR LF lines, takes words off the front of a text and replaces or finds
 * substrings. Reading lines in turn depends on a LineCursor that the caller keeps between calls;
 * GetLine leaves there the offset LineFrom reports. The word routines share TakePlainWord, which
 * shortens the caller's view, and GetNextPlainWord applies the same step to an owned string.
 */
#include "text/text.h"

#include "text/strings.h"

namespace tk {

long CountLines(std::string_view text) {
    if (text.empty())
        return 0;
    long count = 0;
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = text.find(CrLf, pos);
        if (hit == std::string_view::npos) {
            // Text after the last CR LF is one more line: "a\r\nb" has two, "a\r\n" one.
            return pos < text.size() ? count + 1 : count;
        }
        ++count;
        pos = hit + 2;
    }
}

namespace {

// Scans for line n starting at `pos`, which begins line `from`.
std::string LineFrom(std::string_view text, long n, long from, std::size_t pos, std::size_t& next) {
    // Skips n - from line ends; with n equal to `from` it goes straight to the line at `pos`.
    for (long line = from; line < n; ++line) {
        std::size_t hit = text.find(CrLf, pos);
        if (hit == std::string_view::npos) {
            // At the end `next` is the text's size, so reading on with the cursor gives "" at
            // once.
            next = text.size();
            return {};
        }
        pos = hit + 2;
    }
    if (pos >= text.size()) {
        next = text.size();
        return {};
    }
    std::size_t hit = text.find(CrLf, pos);
    if (hit == std::string_view::npos) {
        next = text.size();
        return std::string(text.substr(pos));
    }
    next = hit + 2;
    return std::string(text.substr(pos, hit - pos));
}

} // namespace

std::string GetLine(std::string_view text, long n, LineCursor& cursor) {
    if (n < 1)
        return {};
    // The text is recognised by address and length, not by content, so the caller must not change
    // its bytes between calls that share a cursor.
    bool same = cursor.text == text.data() && cursor.size == text.size();
    std::size_t next = 0;
    std::string line;
    // Only the line directly after the last one can use the stored offset; going back, jumping or
    // repeating a line scans from the start.
    if (same && n == cursor.line + 1) {
        line = LineFrom(text, n, n, cursor.next, next);
    } else {
        line = LineFrom(text, n, 1, 0, next);
    }
    cursor.text = text.data();
    cursor.size = text.size();
    cursor.line = n;
    cursor.next = next;
    return line;
}

// The cursor is thrown away, so each call scans from the first line; a loop over many lines should
// pass its own.
std::string GetLine(std::string_view text, long n) {
    LineCursor fresh;
    return GetLine(text, n, fresh);
}

// From "  foo, bar  " the first call takes "foo" and leaves " bar  ", the second takes "bar" and
// leaves the two blanks. A third call returns an empty word and leaves those blanks, so a loop
// must stop on the empty word and not wait for the text to run out.
std::string_view TakePlainWord(std::string_view& text, std::string_view extra) {
    // The rest of the text is blank once we are past its last non-blank.
    std::size_t last = text.find_last_not_of(' ');
    std::size_t end = last == std::string_view::npos ? 0 : last + 1;
    auto inWord = [&](char c) {
        std::string_view one(&c, 1);
        return IsLetterChar(one) || IsDigitChar(one) || extra.find(c) != std::string_view::npos;
    };
    std::size_t i = 0;
    while (i < end && !inWord(text[i]))
        ++i;
    std::size_t start = i;
    while (i < end && inWord(text[i]))
        ++i;
    std::string_view word = text.substr(start, i - start);
    if (i < end)
        ++i; // the delimiter that ended the word
    text.remove_prefix(i);
    return word;
}

std::string GetNextPlainWord(std::string& text, std::string_view extra) {
    std::string_view rest(text);
    // The word is copied before the erase, which moves the bytes `rest` points to.
    std::string word(TakePlainWord(rest, extra));
    text.erase(0, text.size() - rest.size());
    return word;
}

std::string ReplaceAll(std::string_view source, std::string_view find,
                       std::string_view replacement) {
    // An empty `find` would match at every step without moving forward, and the counting loop
    // would not end.
    if (find.empty())
        return std::string(source);
    // Reserve the exact size: a result that has to grow would copy itself.
    std::size_t hits = 0;
    for (std::size_t at = source.find(find); at != std::string_view::npos;
         at = source.find(find, at + find.size()))
        ++hits;
    std::string result;
    // Adding before subtracting keeps the unsigned sum from wrapping: "a,b,c" with its commas
    // removed gives 5 + 0 - 2 = 3.
    result.reserve(source.size() + hits * replacement.size() - hits * find.size());
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = source.find(find, pos);
        if (hit == std::string_view::npos)
            break;
        result.append(source.substr(pos, hit - pos));
        result.append(replacement);
        pos = hit + find.size();
    }
    result.append(source.substr(pos));
    return result;
}

long FindLast(std::string_view find, std::string_view text) {
    // rfind would report an empty text at the very end, so it is ruled out first.
    if (find.empty())
        return 0;
    std::size_t hit = text.rfind(find);
    return hit == std::string_view::npos ? 0 : static_cast<long>(hit) + 1;
}

// Only the first byte is tested and only A to Z in either case count, so an accented letter or an
// underscore ends a word unless it is in `extra`.
bool IsLetterChar(std::string_view text) {
    if (text.empty())
        return false;
    unsigned char c = static_cast<unsigned char>(text[0]);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigitChar(std::string_view text) {
    if (text.empty())
        return false;
    unsigned char c = static_cast<unsigned char>(text[0]);
    return c >= '0' && c <= '9';
}

} // namespace tk
