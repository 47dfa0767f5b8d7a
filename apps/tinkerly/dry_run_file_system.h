#pragma once
// The real file system for reading, with every write kept in memory: a
// subcommand runs its own code, safe replace and all, and the caller sees
// what it would have written without anything changing on disk.

#include <map>
#include <optional>
#include <set>
#include <string>

#include "files/real_file_system.h"

namespace tk::cli {

class DryRunFileSystem : public RealFileSystem {
public:
    std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode) override;
    bool Exists(const std::string& path) override;
    bool IsDirectory(const std::string& path) override;
    bool IsRegularFile(const std::string& path) override;
    void Kill(const std::string& path) override;
    void FileCopy(const std::string& from, const std::string& to) override;
    void Rename(const std::string& from, const std::string& to) override;
    void RenameOver(const std::string& from, const std::string& to) override;
    void RenameNew(const std::string& from, const std::string& to) override;
    void CopyPermissions(const std::string& from, const std::string& to) override;
    bool MayWrite(const std::string& path) override;
    std::unique_ptr<FileLock> LockFile(const std::string& path,
                                       std::chrono::milliseconds wait) override;
    void MakeDirectories(const std::string& path) override;
    bool SameFile(const std::string& a, const std::string& b) override;

    // Every file the run changed, as it would be: its new bytes, or none
    // for a file it deleted. Temporaries renamed over their target are
    // reported under the target's name only.
    std::map<std::string, std::optional<std::string>> Changes() const;
    // The file's bytes on disk before the run; none when it did not exist.
    std::optional<std::string> Original(const std::string& path);

private:
    friend class DryRunHandle;
    std::optional<std::string> Current(const std::string& path);

    std::map<std::string, std::string> written_;
    std::set<std::string> deleted_;
};

} // namespace tk::cli
