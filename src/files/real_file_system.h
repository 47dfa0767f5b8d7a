/*
 * Implements FileSystem on the real disk; the object has no data members, so a lock lives in the
 * FileLock handed out, not here.
 */
#pragma once
// The file system of this machine: POSIX calls (real_file_system.cpp), or
// the wide Windows API on Windows (real_file_system_win.cpp).

#include "files/file_system.h"

namespace tk {

class RealFileSystem : public FileSystem {
public:
    // On Windows, parts from the first missing or wildcard one onward are kept as typed, so a new
    // file's path resolves too.
    std::string Resolve(const std::string& path) override;
    std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode) override;
    bool Exists(const std::string& path) override;
    bool IsDirectory(const std::string& path) override;
    bool IsRegularFile(const std::string& path) override;
    void Kill(const std::string& path) override;
    void FileCopy(const std::string& from, const std::string& to) override;
    void Rename(const std::string& from, const std::string& to) override;
    // On Windows an existing target keeps its own attributes; a missing one makes this a plain
    // move.
    void RenameOver(const std::string& from, const std::string& to) override;
    void RenameNew(const std::string& from, const std::string& to) override;
    void CopyPermissions(const std::string& from, const std::string& to) override;
    std::string FollowLinks(const std::string& path) override;
    // On Windows an unreadable security descriptor counts as true, so the write can still fail.
    bool MayWrite(const std::string& path) override;
    // On Windows a missing file can be locked if its directory exists, and a zero wait means one
    // try.
    std::unique_ptr<FileLock> LockFile(const std::string& path,
                                       std::chrono::milliseconds wait) override;
    std::vector<std::string> List(const std::string& directory,
                                  const std::string& pattern) override;
    std::vector<std::string> ListDirectories(const std::string& directory) override;
    void MakeDirectories(const std::string& path) override;
    bool SameFile(const std::string& a, const std::string& b) override;
    // On Windows failure returns false with `names` emptied, where List raises.
    bool ListNames(const std::string& directory, std::vector<std::string>& names) override;
    FileStamp Stamp(const std::string& path) override;
};

} // namespace tk
