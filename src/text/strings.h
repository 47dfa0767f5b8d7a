#pragma once
// Small Basic-style string routines on Windows-1252 byte strings.

#include <string>
#include <string_view>

namespace tk {

// Blanks (the space character only) removed; tabs stay.
std::string_view TrimView(std::string_view s);
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);

// Windows-1252 case mapping, as the Basic run time does it.
char UpperChar(char c);
char LowerChar(char c);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);

bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);

// 1-based position of `find` in `s` at or after `start`, 0 when absent
// (Basic's InStr). The NoCase form compares without regard to case.
long InStr(std::string_view s, std::string_view find, long start = 1);
long InStrNoCase(std::string_view s, std::string_view find, long start = 1);
bool Contains(std::string_view s, std::string_view find);
bool ContainsNoCase(std::string_view s, std::string_view find);

} // namespace tk
