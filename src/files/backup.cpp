#include "files/backup.h"

#include <memory>

#include "files/file_system.h"
#include "files/path.h"
#include "files/replace_session.h"
#include "text/basic_error.h"

namespace tk {

namespace {

bool SameName(FileSystem& fs, const std::string& a, const std::string& b) {
    std::string ra = fs.FollowLinks(fs.Resolve(a)), rb = fs.FollowLinks(fs.Resolve(b));
    if (ra == rb)
        return true;
    return fs.Exists(ra) && fs.Exists(rb) && fs.SameFile(ra, rb);
}

} // namespace

std::string BackupRefusal(FileSystem& fs, const std::string& file, const std::string& backup,
                          const std::vector<std::string>& inputs) {
    try {
        if (DirectoryOf(ToSlashes(backup)) != DirectoryOf(ToSlashes(file)) ||
            FileNameOf(ToSlashes(backup)) == ".." || FileNameOf(ToSlashes(backup)) == ".")
            return "the backup is not in the folder of " + file;
        std::string resolved = fs.Resolve(backup);
        if (fs.FollowLinks(resolved) != resolved)
            return "the backup is a link; it is not written through";
        if (fs.Exists(resolved) && !fs.IsRegularFile(resolved))
            return "the backup is not a plain file";
        if (SameName(fs, file, backup))
            return "the backup would be the file itself";
        for (const std::string& input : inputs)
            if (SameName(fs, input, backup))
                return "the backup would overwrite " + input + ", a file of this run";
    } catch (const BasicError& e) {
        return e.description();
    }
    return {};
}

namespace {

// A failure of the backup says so, as the caller names the file only.
template <typename Step> auto OnBackup(const std::string& backup, Step step) {
    try {
        return step();
    } catch (const BasicError& e) {
        throw BasicError(e.number(), "backup " + backup + ": " + e.description(), e.cause());
    }
}

} // namespace

void CommitWithBackup(FileSystem& fs, ReplaceSession& file, std::string_view before,
                      std::string_view after, const std::string& backup) {
    CommitWithBackup(
        fs, file, before, [&](FileHandle& out) { out.Write(after); }, backup);
}

void CommitWithBackup(FileSystem& fs, ReplaceSession& file, std::string_view before,
                      const std::function<void(FileHandle&)>& produce, const std::string& backup,
                      const std::function<void()>& beforePublish) {
    CommitWithBackup(
        fs, file, [&](FileHandle& out) { out.Write(before); }, produce, backup, beforePublish);
}

void CommitWithBackup(FileSystem& fs, ReplaceSession& file,
                      const std::function<void(FileHandle&)>& before,
                      const std::function<void(FileHandle&)>& produce, const std::string& backup,
                      const std::function<void()>& beforePublish) {
    auto kept = OnBackup(backup, [&] { return std::make_unique<ReplaceSession>(fs, backup); });
    kept->TakePermissionsOf(file.target());
    OnBackup(backup, [&] { kept->Prepare(before); });
    file.Prepare(produce);
    if (beforePublish)
        beforePublish();
    file.Publish();
    try {
        OnBackup(backup, [&] { kept->Publish(); });
    } catch (...) {
        // The backup's lock goes first: the restore takes the file's anew.
        kept.reset();
        try {
            ReplaceSession restore(fs, file.target());
            restore.Commit(before);
        } catch (const std::exception&) {
            // The backup's own failure is the one to report.
        }
        throw;
    }
}

} // namespace tk
