/*
 * Trims, maps case, compares and searches byte strings with Basic's conventions. The case-blind
 * routines map both sides to upper case byte by byte through one table, so lengths and positions
 * never shift. Searches count from 1 and use 0 for "not found", which is why they convert to and
 * from the 0-based positions of the standard library.
 */
#include "text/strings.h"

#include <array>

namespace tk {

// The result points into the bytes of `s` and is valid only as long as they are. For "  ab " b is
// 2 and e is 3, so two bytes are kept; an all-blank text gives an empty view.
std::string_view TrimView(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return {};
    std::size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

std::string Trim(std::string_view s) {
    return std::string(TrimView(s));
}

std::string LTrim(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
    std::size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

namespace {

constexpr char UpperOf(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 32);
    // In Windows-1252 the accented small letters stand 32 above their capitals. 0xF7 is the
    // division sign in the middle of that range and must stay as it is; 0xDF, the sharp s, has no
    // capital here and lies outside it.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<char>(c - 32);
    // These letters do not follow the distance of 32, so each is paired by hand; LowerOf holds the
    // same pairs reversed.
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
    // 0xD7 is the multiplication sign, left alone like the division sign in UpperOf.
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
// converters, so it is a table rather than a chain of tests.
template <char (*Map)(unsigned char)> constexpr std::array<char, 256> Table() {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] = Map(static_cast<unsigned char>(c));
    return t;
}

constexpr std::array<char, 256> kUpper = Table<UpperOf>();
constexpr std::array<char, 256> kLower = Table<LowerOf>();

inline char Up(char c) {
    // Where char is signed, 0xE9 is -23; without the cast it would index before the table.
    return kUpper[static_cast<unsigned char>(c)];
}

} // namespace

char UpperChar(char ch) {
    return Up(ch);
}

char LowerChar(char ch) {
    return kLower[static_cast<unsigned char>(ch)];
}

std::string UCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = Up(c);
    return r;
}

std::string LCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = kLower[static_cast<unsigned char>(c)];
    return r;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.starts_with(prefix);
}
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.ends_with(suffix);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // One byte maps to one byte, so texts of different length can never be equal.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Up(a[i]) != Up(b[i]))
            return false;
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    // The size test comes first because substr would otherwise return a shorter piece; an empty
    // prefix matches.
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

long InStr(std::string_view s, std::string_view find, long start) {
    // A start below 1 is raised before the subtraction, since 0 - 1 would become a huge unsigned
    // position.
    if (start < 1)
        start = 1;
    std::size_t from = static_cast<std::size_t>(start - 1);
    // A start just past the end is still allowed: an empty `find` in "ab" from 3 gives 3, from 4
    // gives 0.
    if (from > s.size())
        return 0;
    std::size_t hit = s.find(find, from);
    return hit == std::string_view::npos ? 0 : static_cast<long>(hit) + 1;
}

long InStrNoCase(std::string_view s, std::string_view find, long start) {
    if (start < 1)
        start = 1;
    std::size_t from = static_cast<std::size_t>(start - 1);
    if (from > s.size())
        return 0;
    if (find.empty())
        return static_cast<long>(from) + 1;
    // Keeps s.size() - find.size() below from wrapping round.
    if (find.size() > s.size())
        return 0;
    // The first byte is folded once and tested alone, so most positions cost a single lookup.
    char first = Up(find[0]);
    std::string_view rest = find.substr(1);
    // `last` is the final position where the needle still fits, so s[i + 1 + k] stays inside the
    // text. For "aXbx", "X" and start 3 the scan begins at index 2, hits at 3 and returns 4.
    for (std::size_t i = from, last = s.size() - find.size(); i <= last; ++i) {
        if (Up(s[i]) != first)
            continue;
        std::size_t k = 0;
        while (k < rest.size() && Up(s[i + 1 + k]) == Up(rest[k]))
            ++k;
        if (k == rest.size())
            return static_cast<long>(i) + 1;
    }
    return 0;
}

bool Contains(std::string_view s, std::string_view find) {
    return s.find(find) != std::string_view::npos;
}
bool ContainsNoCase(std::string_view s, std::string_view find) {
    // An empty `find` counts as contained, because InStrNoCase returns 1 for it.
    return InStrNoCase(s, find) != 0;
}

} // namespace tk
