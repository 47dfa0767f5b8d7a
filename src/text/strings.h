#pragma once
// Small Basic-style string routines on Windows-1252 byte strings.

#include <array>
#include <string>
#include <string_view>

namespace tk {

namespace case_tables {

constexpr char UpperOf(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<char>(c - 32);
    switch (c) {
    case 0x9A:
        return static_cast<char>(0x8A);
    case 0x9C:
        return static_cast<char>(0x8C);
    case 0x9E:
        return static_cast<char>(0x8E);
    case 0xFF:
        return static_cast<char>(0x9F);
    default:
        return static_cast<char>(c);
    }
}

constexpr char LowerOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char>(c + 32);
    switch (c) {
    case 0x8A:
        return static_cast<char>(0x9A);
    case 0x8C:
        return static_cast<char>(0x9C);
    case 0x8E:
        return static_cast<char>(0x9E);
    case 0x9F:
        return static_cast<char>(0xFF);
    default:
        return static_cast<char>(c);
    }
}

// Case mapping is looked up per byte in the hottest loops of the
// converters, so it is an inline table rather than a chain of tests.
template <char (*Map)(unsigned char)> constexpr std::array<char, 256> Table() {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] = Map(static_cast<unsigned char>(c));
    return t;
}

inline constexpr std::array<char, 256> kUpper = Table<UpperOf>();
inline constexpr std::array<char, 256> kLower = Table<LowerOf>();

} // namespace case_tables

// Blanks (the space character only) removed; tabs stay.
std::string_view TrimView(std::string_view s);
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);

// Windows-1252 case mapping, as the Basic run time does it.
inline char UpperChar(char c) {
    return case_tables::kUpper[static_cast<unsigned char>(c)];
}
inline char LowerChar(char c) {
    return case_tables::kLower[static_cast<unsigned char>(c)];
}
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);

inline bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.starts_with(prefix);
}
inline bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.ends_with(suffix);
}
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);

// 1-based position of `find` in `s` at or after `start`, 0 when absent
// (Basic's InStr). The NoCase form compares without regard to case.
long InStr(std::string_view s, std::string_view find, long start = 1);
long InStrNoCase(std::string_view s, std::string_view find, long start = 1);
inline bool Contains(std::string_view s, std::string_view find) {
    return s.find(find) != std::string_view::npos;
}
bool ContainsNoCase(std::string_view s, std::string_view find);

} // namespace tk
