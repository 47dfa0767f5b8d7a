#pragma once
// Profile (INI) files, read and written as the Windows profile calls do:
// section and key names match without regard to case, blanks around keys
// and values are not part of them, and a write changes only the one line
// it must (adding the key, or the section, when missing), keeping every
// other byte of the file. `fileName` is a path; the caller decides which
// directory "VB.INI" lives in.

#include <string>
#include <string_view>

#include "files/file_system.h"

namespace tk {

// The value of `key` in `section`, cut to bufferSize - 1 characters; the
// default (without its trailing blanks) when the file, the section or the
// key is missing or the file cannot be read.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, int bufferSize,
                                    const std::string& fileName, FileSystem& files);

// Sets `key` in `section` to `value`, creating the file, the section or the
// key as needed; new lines end in CR LF. The file is locked from the read
// to the rewrite and replaced safely, so a failure leaves it as it was. Raises 5 for a
// name or value that would not read back as written (a line break, an
// empty name, "]" in a section, "=" in a key, a key starting "[" or ";"),
// and the file system's errors.
void WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& fileName,
                               FileSystem& files);

} // namespace tk
