#pragma once
// The file system as the Basic run time sees it, shared by both GUI
// backends. Paths may use "\" as separator and need not match the case of
// the names on disk (see Resolve). Contents are bytes, never decoded.
// Failures raise BasicError: 53 file not found, 75 access denied or a
// directory where a file is wanted, 76 path not found, 57 device I/O
// error, 61 disk full.
//
// The virtual members are the primitives a backend implements and a
// wrapper (FaultyFileSystem) can intercept; ReadAll, WriteAll, Append and
// ReplaceFile (see replace_session.h) are built from them only, so every
// step they take can be made to fail.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

class StaleTemporaries;

// Whether a mapping reads all its pages at once or each when first used.
enum class MapPages { Now, OnUse };

// One open file. Dropping a handle without Close closes it quietly.
class FileHandle {
public:
    virtual ~FileHandle() = default;
    // Up to `size` bytes at the current position; 0 at the end.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
    virtual void Write(std::string_view bytes) = 0;
    // Pushes everything written so far to the disk itself (fsync).
    virtual void Flush() = 0;
    // Raises when data still buffered cannot be written.
    virtual void Close() = 0;
    virtual std::uint64_t Size() = 0;
    // The whole file mapped read-only, so a large file is used where it
    // lies in the cache instead of being copied into fresh memory; null
    // where the backend does not map (then the caller reads). `size` gets
    // the mapping's length.
    virtual std::shared_ptr<const char> MapAll(std::size_t& size, MapPages pages = MapPages::Now) {
        (void)pages;
        size = 0;
        return nullptr;
    }
    // Whether ReadAt works here: it reads at an offset without moving the
    // position, so several threads can read one handle at once.
    virtual bool ReadsAt() const { return false; }
    // Up to `size` bytes from `offset`; 0 at the end.
    virtual std::size_t ReadAt(char* buffer, std::size_t size, std::uint64_t offset) {
        (void)buffer;
        (void)size;
        (void)offset;
        return 0;
    }
    // Writes `size` bytes of `source`, from its `offset` on, at this file's
    // position, copied inside the system so they never pass through the
    // process; `source`'s own position does not move. Returns false, having
    // written nothing, where the system cannot copy so (another backend or
    // kind of file system, a file opened to append, Windows): the caller
    // then writes the bytes itself. Raises as Write does, and 62 when
    // `source` ends before the range does; what was copied by then stays.
    virtual bool CopyRange(FileHandle& source, std::uint64_t offset, std::uint64_t size) {
        (void)source;
        (void)offset;
        (void)size;
        return false;
    }
};

enum class OpenMode {
    Read,      // must exist
    Truncate,  // created or emptied
    Append,    // created, or written at its end
    CreateNew, // created; raises 58 when the name exists already, as spelt
               // (a name that differs only in case is another file)
};

// What tells one version of a file from the next: the safe replace makes
// a new file (another inode), any other write a new time or size.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// An exclusive hold on one file, taken by LockFile; released when dropped.
class FileLock {
public:
    virtual ~FileLock() = default;
};

class FileSystem {
public:
    FileSystem();
    virtual ~FileSystem() = default;

    // --- primitives

    // The path as it exists on disk: "\" becomes "/", and a path that does
    // not exist as written is matched without regard to case, one component
    // at a time. Components that match nothing are kept as written, so a
    // new file in an existing directory resolves to that directory.
    virtual std::string Resolve(const std::string& path) = 0;

    virtual std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode) = 0;

    virtual bool Exists(const std::string& path) = 0; // a file or a directory
    virtual bool IsDirectory(const std::string& path) = 0;
    // An existing plain file: not a directory, device, pipe or socket.
    virtual bool IsRegularFile(const std::string& path) = 0;

    // Deletes a file (53 when missing, 75 for a directory).
    virtual void Kill(const std::string& path) = 0;

    // Copies a file's bytes and permissions over `to`, which is created or
    // replaced. Copying a file onto itself raises 75.
    virtual void FileCopy(const std::string& from, const std::string& to) = 0;

    // Basic's Name: moves `from` to `to`; raises 58 when `to` exists
    // (unless it is the same file under another case).
    virtual void Rename(const std::string& from, const std::string& to) = 0;

    // Moves `from` over `to` in one step, replacing `to` if it exists.
    virtual void RenameOver(const std::string& from, const std::string& to) = 0;

    // Moves `from` to `to` in one step only if `to` does not exist: of two
    // runs renaming onto one new name, one raises 58. Unlike Rename, no
    // other spelling of `to` counts as free.
    virtual void RenameNew(const std::string& from, const std::string& to) = 0;

    // Gives `to` the permission bits of `from`, and its owner and group
    // where this user may set them (silently left otherwise).
    virtual void CopyPermissions(const std::string& from, const std::string& to) = 0;

    // The file a resolved path finally names: a symbolic link is followed
    // to its target, through any chain of links, even when the last target
    // does not exist yet. Raises 76 for a loop.
    virtual std::string FollowLinks(const std::string& path) = 0;

    // Whether this user may change the existing file. A file without any
    // write permission bit counts as read-only even for the superuser.
    virtual bool MayWrite(const std::string& path) = 0;

    // Takes the exclusive rewrite lock on the file `path` (resolved, links
    // followed), waiting up to `wait` while another process holds it, then
    // raising 55 "in use". Only other lockers are kept out; readers are not.
    // A file that does not exist yet is locked through its directory.
    // Raises 75 for a directory or anything else that is not a plain file.
    virtual std::unique_ptr<FileLock> LockFile(const std::string& path,
                                               std::chrono::milliseconds wait) = 0;

    // Names (not paths) of the files in `directory` that match the Basic
    // pattern ("*.frm", "FORM?.*"), sorted without regard to case.
    // Raises 76 when the directory does not exist.
    virtual std::vector<std::string> List(const std::string& directory,
                                          const std::string& pattern) = 0;
    // Names of the subdirectories, sorted the same way; "." and ".." left out.
    virtual std::vector<std::string> ListDirectories(const std::string& directory) = 0;

    // Creates the directory and any missing parents; an existing one is fine.
    virtual void MakeDirectories(const std::string& path) = 0;

    // Whether two existing paths name one file (another spelling, a link).
    virtual bool SameFile(const std::string& a, const std::string& b) = 0;

    // Every name in `directory` (files, folders, links; "." and ".." left
    // out), unsorted, into `names`; false, leaving it empty, where the
    // backend cannot list a folder cheaply or this one cannot be read. A
    // reader of many names in one folder uses it to match names without
    // regard to case the way Resolve does.
    virtual bool ListNames(const std::string& directory, std::vector<std::string>& names) {
        (void)directory;
        names.clear();
        return false;
    }

    // The file's stamp now, links followed; `exists` false when it is gone.
    virtual FileStamp Stamp(const std::string& path) = 0;

    // --- built on the primitives

    std::string ReadAll(const std::string& path);
    void WriteAll(const std::string& path, std::string_view bytes);
    void Append(const std::string& path, std::string_view bytes);

    // Replaces the file's content so that, whatever fails, the file holds
    // either its old bytes or all of the new ones, one run at a time (see
    // ReplaceSession, which also lets a caller read the file under the same
    // lock). A missing file is created.
    void ReplaceFile(const std::string& path, std::string_view bytes);
    // The same, with the new content written by `produce` as it goes.
    void ReplaceFile(const std::string& path, const std::function<void(FileHandle&)>& produce);

    // How long a replace waits for another run's lock before it gives up.
    std::chrono::milliseconds lockWait() const { return lockWait_; }
    void SetLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }

    // What killed rewrites left in each folder, listed once (see
    // ReplaceSession).
    StaleTemporaries& staleTemporaries();

private:
    std::chrono::milliseconds lockWait_{5000};
    std::shared_ptr<StaleTemporaries> stale_;
};

} // namespace tk
