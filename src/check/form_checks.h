#pragma once
// Checks on a form: its description parses and balances, the .frx data it
// refers to is there, control names and control arrays hang together; then
// its code (see code_checks.h).

#include <string>
#include <string_view>
#include <vector>

#include "check/check.h"
#include "files/file_bytes.h"
#include "files/file_system.h"

namespace tk::check {

// `path` is the form on disk; `file` the name findings carry. With
// `orphans`, event procedures of controls the form lacks are reported.
// `pages`, when given, holds `bytes` and may let the pages read go.
void CheckForm(FileSystem& files, const std::string& path, std::string_view bytes,
               const std::string& file, std::vector<Finding>& out, bool orphans = true,
               const FileBytes* pages = nullptr);

} // namespace tk::check
