#pragma once
// Names for std::filesystem. Paths inside are UTF-8, and shown with "/":
// a narrow std::string would be taken in the ANSI code page on Windows,
// and a native path printed with "\".

#include <filesystem>
#include <string>
#include <string_view>

namespace tk {

inline std::filesystem::path StdPath(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The path as UTF-8 with "/" between its components.
inline std::string Utf8Path(const std::filesystem::path& path) {
    std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

} // namespace tk
