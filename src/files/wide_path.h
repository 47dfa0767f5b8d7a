#pragma once
// Windows names: paths are UTF-8 inside Tinkerly and UTF-16 at the Windows
// API, which gets them as full paths, with the long-path prefix where they
// exceed the old 260-character limit.

#include <string>
#include <string_view>

namespace tk {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// The path as the wide Windows API takes it: "\" separators, made full,
// and "\\?\" (or "\\?\UNC\") in front when it is long.
std::wstring ApiPath(std::string_view path);

} // namespace tk
