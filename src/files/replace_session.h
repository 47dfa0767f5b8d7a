#pragma once
// One rewrite of one file: the file is locked against other rewrites from
// the moment the session starts, so the caller can read it, work out the new
// content and commit it without another run slipping in between. The new
// content goes to a temporary file of its own ("<name>.tk~XXXXXX" beside
// the file), is flushed to disk, takes the file's owner, group and mode, and
// is renamed over the file, so a failure at any step leaves the old bytes.
// Temporaries left by runs that were killed are removed when a later run
// takes the lock. A symbolic link is written through: the file it names is
// replaced and the link stays. A hard link is not: the name gets the new
// file, the other names keep the old one (writing over the old inode
// instead would give up the all-or-nothing replace). A session made to create a file refuses one
// that exists, up to the rename itself, so two runs cannot both create it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "files/file_system.h"

namespace tk {

enum class OnExisting { Replace, Refuse };

class ReplaceSession {
public:
    // Locks the file. Raises 75 for a directory, 70 for a file this user
    // may not write (left as it is), 55 when another run keeps the lock
    // longer than the file system's lock wait, and with Refuse 58 when the
    // file exists.
    ReplaceSession(FileSystem& fs, const std::string& path,
                   OnExisting existing = OnExisting::Replace);
    // A session for a second file of a run, beside the file of `first`,
    // which is still open: where both files are missing, `first` holds the
    // lock of their folder, which then covers this one too.
    ReplaceSession(FileSystem& fs, const std::string& path, OnExisting existing,
                   const ReplaceSession& first);
    ~ReplaceSession();
    ReplaceSession(const ReplaceSession&) = delete;
    ReplaceSession& operator=(const ReplaceSession&) = delete;

    // The file as it is on disk, links followed.
    const std::string& target() const { return target_; }
    bool existed() const { return existed_; }

    // The file's content as it is now (53 when it does not exist).
    std::string Read();

    // Writes the new content and renames it over the file; once only. On
    // failure the temporary file is gone and the first error is raised; a
    // Prepare that failed may be tried again.
    void Commit(std::string_view bytes);
    void Commit(const std::function<void(FileHandle&)>& produce);

    // Commit in two steps, for a rename that must wait for other files:
    // Prepare writes the temporary to disk with the file's mode, Publish
    // renames it over the file. A session dropped before Publish removes
    // its temporary.
    void Prepare(std::string_view bytes);
    void Prepare(const std::function<void(FileHandle&)>& produce);
    void Publish();

    // The temporary takes the owner, group and mode of `path` instead of
    // the file's own: a backup keeps those of the file it copies.
    void TakePermissionsOf(const std::string& path) { permissionsFrom_ = path; }

    // A temporary's name is the file's, this mark and a tag of letters and
    // digits, kTempSuffix bytes in all after the file's name.
    static constexpr std::string_view kTempMark = ".tk~";
    static constexpr std::size_t kTempSuffix = kTempMark.size() + 6;

    // Whether `name` (a file name, no folder) is a temporary of `fileName`.
    static bool IsTemporaryOf(std::string_view name, std::string_view fileName);

private:
    void Open(const ReplaceSession* first);
    void RemoveStaleTemporaries();

    void DropTemporary();

    FileSystem& fs_;
    std::string target_;
    std::string temp_; // the prepared temporary, until published
    std::string permissionsFrom_;
    bool existed_ = false;
    bool committed_ = false;
    OnExisting onExisting_;
    std::unique_ptr<FileLock> lock_;
};

} // namespace tk
