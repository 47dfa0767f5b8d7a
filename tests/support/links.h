#pragma once
// Symbolic links for tests, made and recognised apart from the code under
// test.

#ifdef _WIN32
#include <windows.h>
// Not the FileSystem member of that name.
#undef ReplaceFile
#endif

#include <filesystem>
#include <string>

#include "files/std_path.h"

namespace tk::test {

// Makes `link` a symbolic link to `target` (relative to the link's folder);
// false where this system makes none (Wine answers but makes nothing).
inline bool MakeSymlink(const std::string& target, const std::string& link) {
#ifdef _WIN32
    std::wstring to = StdPath(target).make_preferred().wstring();
    std::wstring at = StdPath(link).make_preferred().wstring();
    constexpr DWORD kUnprivileged = 0x2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    if (!::CreateSymbolicLinkW(at.c_str(), to.c_str(), kUnprivileged))
        return false;
    DWORD a = ::GetFileAttributesW(at.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
#else
    std::filesystem::create_symlink(target, link);
    return true;
#endif
}

inline bool IsSymlink(const std::string& path) {
#ifdef _WIN32
    DWORD a = ::GetFileAttributesW(StdPath(path).make_preferred().wstring().c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
#else
    return std::filesystem::is_symlink(path);
#endif
}

} // namespace tk::test
