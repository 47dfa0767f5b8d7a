#pragma once
// The word rules of a form description's lines, shared by the form model's
// parser and the checks' light scan of it, so both read a line alike.

#include <cstddef>
#include <optional>
#include <string_view>

#include "text/strings.h"

namespace tk::ide::form_words {

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

inline std::string_view TrimBlanks(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && IsBlank(s[b]))
        ++b;
    std::size_t e = s.size();
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// The next blank-separated word of `rest`, taken off its front.
inline std::string_view NextWord(std::string_view& rest) {
    std::size_t b = 0;
    while (b < rest.size() && IsBlank(rest[b]))
        ++b;
    std::size_t e = b;
    while (e < rest.size() && !IsBlank(rest[e]))
        ++e;
    std::string_view word = rest.substr(b, e - b);
    rest = rest.substr(e);
    return word;
}

// `s` is the keyword alone or the keyword followed by a blank.
inline bool IsKeyword(std::string_view s, std::string_view keyword) {
    return StartsWithNoCase(s, keyword) &&
           (s.size() == keyword.size() || IsBlank(s[keyword.size()]));
}

// "Object = value" (blanks optional around "=").
inline std::optional<std::string_view> ObjectValue(std::string_view s) {
    if (!StartsWithNoCase(s, "Object"))
        return std::nullopt;
    std::string_view rest = TrimBlanks(s.substr(6));
    if (rest.empty() || rest[0] != '=')
        return std::nullopt;
    return TrimBlanks(rest.substr(1));
}

// Deeper than any form the designer can make; the limit keeps every walk
// over the tree (and its destruction) well inside the stack.
inline constexpr std::size_t kMaxNesting = 200;

} // namespace tk::ide::form_words
