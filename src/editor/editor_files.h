#pragma once
// The editor's file operations: every save goes through WriteFileSafely,
// so a failure at any step leaves the old file as it was.

#include <string>
#include <string_view>

#include "editor/section_merge.h"

namespace tk {

class FileSystem;

// Replaces (or creates) the file with `bytes` through a temporary file in
// the same directory.
void WriteFileSafely(FileSystem& fs, const std::string& path, std::string_view bytes);

// Copies `from` to `backup` (any old backup deleted first, errors there
// ignored) and returns the backup's path. Raises when the copy fails.
std::string MakeBackup(FileSystem& fs, const std::string& from, const std::string& backup);

// Whether two paths name one module: the same text (trimmed, any case) or
// the same file on disk.
bool SameModulePath(FileSystem& fs, const std::string& a, const std::string& b);

// The merge of `text` into the module read from `source`, to be written to
// `target` (whose name decides whether a form description comes first).
SectionMerge MergeFromFile(FileSystem& fs, const std::string& source, const std::string& target,
                           std::string_view text, bool declarations);

} // namespace tk
