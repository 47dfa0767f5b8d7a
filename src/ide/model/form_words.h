#pragma once
// The word rules of a form description's lines, shared by the form model's
// parser and the checks' light scan of it, so both read a line alike.

#include <cstddef>
#include <optional>
#include <string>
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

// What a description's faults are called, word for word the same from the
// model and from the scan.
inline constexpr const char* kBinaryBeforeDescription = "binary data before the form description";
inline constexpr const char* kBinaryInDescription = "binary data in the form description";
inline constexpr const char* kNoBeginLine = "expected \"Begin\" and the form's class and name";
inline constexpr const char* kNoDescription = "no form description (no \"Begin\" line)";
inline constexpr const char* kBeginWithoutName = "Begin line without a class and a name";
inline constexpr const char* kGroupWithoutName = "BeginProperty without a name";
inline constexpr const char* kGroupEndWithoutBegin = "EndProperty without BeginProperty";
inline constexpr const char* kNotAProperty = "not a property line";

inline std::string NestedTooDeep() {
    return "blocks nested deeper than " + std::to_string(kMaxNesting) + " levels";
}

// "Begin" or "End" met inside the group opened on line `line`.
inline std::string InsideGroup(std::string_view what, std::string_view group, long line) {
    return std::string(what) + " inside BeginProperty " + std::string(group) + " (line " +
           std::to_string(line) + ")";
}

// The file ended inside the group, or the block, opened on line `line`.
inline std::string GroupNotClosed(std::string_view group, long line) {
    return "EndProperty missing for BeginProperty " + std::string(group) + " (line " +
           std::to_string(line) + ")";
}
inline std::string BlockNotClosed(std::string_view cls, std::string_view name, long line) {
    return "End missing for Begin " + std::string(cls) + " " + std::string(name) + " (line " +
           std::to_string(line) + ")";
}

} // namespace tk::ide::form_words
