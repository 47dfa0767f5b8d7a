#include "editor/editor_files.h"

#include "files/file_system.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk {

void WriteFileSafely(FileSystem& fs, const std::string& path, std::string_view bytes) {
    fs.ReplaceFile(path, bytes);
}

std::string MakeBackup(FileSystem& fs, const std::string& from, const std::string& backup) {
    ResumeNext([&] { fs.Kill(backup); });
    fs.FileCopy(from, backup);
    return backup;
}

bool SameModulePath(FileSystem& fs, const std::string& a, const std::string& b) {
    if (UCase(Trim(a)) == UCase(Trim(b)))
        return true;
    bool same = false;
    ResumeNext([&] { same = fs.Exists(a) && fs.Exists(b) && fs.SameFile(a, b); });
    return same;
}

SectionMerge MergeFromFile(FileSystem& fs, const std::string& source, const std::string& target,
                           std::string_view text, bool declarations) {
    return MergeSection(fs.ReadAll(source), text, declarations, ContainsNoCase(target, ".FRM"));
}

} // namespace tk
