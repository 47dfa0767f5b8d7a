/*
 * Puts the editor's text on disk and compares module paths; a section save keeps one
 * ReplaceSession open from reading the old bytes to committing the merged ones.
 */
#include "editor/editor_files.h"

#include "files/backup.h"
#include "files/file_system.h"
#include "files/replace_session.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk {

void WriteFileSafely(FileSystem& fs, const std::string& path, std::string_view bytes) {
    fs.ReplaceFile(path, bytes);
}

SectionMerge SaveSection(FileSystem& fs, const std::string& path, std::string_view text,
                         bool declarations, const std::string& backup, const std::string& source) {
    ReplaceSession session(fs, path);
    // With a separate source, a target that does not exist yet counts as empty. Without one the
    // read is always made, since those bytes are what the merge starts from.
    std::string before = source.empty() || session.existed() ? session.Read() : std::string();
    std::string from = source.empty() ? before : fs.ReadAll(source);
    SectionMerge merge =
        MergeSection(from, text, declarations ? SectionKind::Declarations : SectionKind::Procedure,
                     ModuleFileKindOf(path));
    if (backup.empty() || !session.existed())
        session.Commit(merge.bytes);
    else
        CommitWithBackup(fs, session, before, merge.bytes, backup);
    return merge;
}

bool SameModulePath(FileSystem& fs, const std::string& a, const std::string& b) {
    if (UCase(Trim(a)) == UCase(Trim(b)))
        return true;
    bool same = false;
    // An error from the disk checks is absorbed, which leaves the answer at false.
    ResumeNext([&] { same = fs.Exists(a) && fs.Exists(b) && fs.SameFile(a, b); });
    return same;
}

} // namespace tk
