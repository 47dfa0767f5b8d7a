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

// Writes the edited section `text` into the module at `path`, which stays
// locked from its read to the rename. The merge is made from `source`'s
// bytes ("": the module's own, read under the lock). With `backup` given,
// the module's old bytes are kept there (see CommitWithBackup); the caller
// asks BackupRefusal first.
SectionMerge SaveSection(FileSystem& fs, const std::string& path, std::string_view text,
                         bool declarations, const std::string& backup,
                         const std::string& source = {});

// Whether two paths name one module: the same text (trimmed, any case) or
// the same file on disk.
bool SameModulePath(FileSystem& fs, const std::string& a, const std::string& b);

} // namespace tk
