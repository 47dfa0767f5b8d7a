#pragma once
// Backups that never cost data: the old content of a rewritten file is kept
// under another name in the same folder, and the previous backup is
// replaced only once the file itself has been replaced.

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tk {

class FileHandle;
class FileSystem;
class ReplaceSession;

// Why `backup` may not hold the backup of `file`, or "" when it may. A
// backup must sit in the file's folder, must not be a link or anything
// but a plain file, and must not be the file or one of `inputs` (the
// other files of the run), which it would overwrite.
std::string BackupRefusal(FileSystem& fs, const std::string& file, const std::string& backup,
                          const std::vector<std::string>& inputs = {});

// Commits `after` through the file's session and keeps `before` (the bytes
// read under its lock) as `backup`. Both go to temporaries first; the
// backup is renamed into place after the file, and when that fails the
// file gets `before` back. So whatever fails, the file holds its old bytes
// or the new ones, and the previous backup stays as it was unless the run
// succeeds. The backup takes the file's owner, group and mode.
void CommitWithBackup(FileSystem& fs, ReplaceSession& file, std::string_view before,
                      std::string_view after, const std::string& backup);
// The same, with the new content written by `produce` as it goes;
// `beforePublish`, when given, runs once the new content is on disk and
// before it replaces the file (for a file that must be in place first).
void CommitWithBackup(FileSystem& fs, ReplaceSession& file, std::string_view before,
                      const std::function<void(FileHandle&)>& produce, const std::string& backup,
                      const std::function<void()>& beforePublish = {});
// The same, with the old bytes written by `before`, which may be called
// again (to put them back) after the file was replaced.
void CommitWithBackup(FileSystem& fs, ReplaceSession& file,
                      const std::function<void(FileHandle&)>& before,
                      const std::function<void(FileHandle&)>& produce, const std::string& backup,
                      const std::function<void()>& beforePublish = {});

// CommitWithBackup for a backup that can be written before the file's new
// content is known: the backup is written and flushed on a thread of its
// own while the caller works out the content and writes the file, so the
// two writes and flushes overlap. It is as safe: the backup is on disk
// before the file is replaced, each is renamed only after its own flush,
// and the previous backup is replaced only once the file has been.
class BackupAhead {
public:
    // Locks `backup` and starts writing `before` there (on the other
    // thread; `before` may be called again, on the caller's, to put the
    // old bytes back). A failure to lock is raised here.
    BackupAhead(FileSystem& fs, ReplaceSession& file, std::function<void(FileHandle&)> before,
                const std::string& backup);
    // Without a commit, the backup's writing is stopped at its next write
    // and its temporary removed; the previous backup stays.
    ~BackupAhead();
    BackupAhead(const BackupAhead&) = delete;
    BackupAhead& operator=(const BackupAhead&) = delete;

    // Writes the file's new content with `produce`, waits for the backup,
    // and renames both into place as CommitWithBackup does. Raises the
    // first failure, the backup's named as such; once only.
    void Commit(const std::function<void(FileHandle&)>& produce);

private:
    void Wait();

    FileSystem& fs_;
    ReplaceSession& file_;
    std::function<void(FileHandle&)> before_;
    std::string backup_;
    std::unique_ptr<ReplaceSession> kept_;
    std::atomic<bool> stop_{false};
    std::exception_ptr failed_;
    std::thread writer_;
};

} // namespace tk
