/*
 * Acts out file changes in memory over the real disk: the methods defined here ask the disk only
 * for reads and queries, and keep the outcome in two sets of resolved paths. written_ holds the
 * full new contents of a path, deleted_ the paths that are gone. Lookups try written_ first, then
 * deleted_, then the disk, so a path in both counts as present. Handles put their bytes into
 * written_, and Changes() gives the net result once writers have stored theirs.
 */
#include "dry_run_file_system.h"

#include <cstring>

#include "text/basic_error.h"

namespace tk::cli {

// Holds a whole file in memory. A reader starts at 0 on its own snapshot, so later writes to the
// path don't reach it; a writer starts at the end and only appends. The file system is held by
// plain pointer and must outlive the handle.
class DryRunHandle : public FileHandle {
public:
    DryRunHandle(DryRunFileSystem* fs, std::string path, std::string bytes, bool writable)
        : fs_(fs), path_(std::move(path)), bytes_(std::move(bytes)), writable_(writable),
          pos_(writable ? bytes_.size() : 0) {}
    ~DryRunHandle() override {
        // A writer dropped without Close still gets its contents recorded.
        if (writable_)
            Close();
    }
    std::size_t Read(char* buffer, std::size_t size) override {
        // Clamped to what is left: with 10 bytes, position 8 and a size of 4 it gives 2, then 0,
        // which ends a caller's read loop.
        std::size_t n = std::min(size, bytes_.size() - std::min(pos_, bytes_.size()));
        std::memcpy(buffer, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }
    void Write(std::string_view bytes) override {
        if (!writable_)
            throw BasicError(75);
        bytes_ += bytes;
        // The full contents are stored on each write, so a reader opened before Close already sees
        // them.
        fs_->written_[path_] = bytes_;
    }
    void Flush() override {}
    void Close() override {
        if (writable_) {
            fs_->written_[path_] = bytes_;
            fs_->deleted_.erase(path_);
        }
    }
    std::uint64_t Size() override { return bytes_.size(); }

private:
    DryRunFileSystem* fs_;
    std::string path_;
    std::string bytes_;
    bool writable_;
    std::size_t pos_;
};

namespace {

struct NoLock : FileLock {};

} // namespace

// The contents as the run would have left them, or nothing when the path is deleted or is no
// regular file.
std::optional<std::string> DryRunFileSystem::Current(const std::string& path) {
    std::string where = Resolve(path);
    if (auto it = written_.find(where); it != written_.end())
        return it->second;
    if (deleted_.count(where) || !RealFileSystem::IsRegularFile(where))
        return std::nullopt;
    return Original(where);
}

// The contents on disk, whatever the run has changed.
std::optional<std::string> DryRunFileSystem::Original(const std::string& path) {
    std::string where = Resolve(path);
    if (!RealFileSystem::IsRegularFile(where))
        return std::nullopt;
    // The qualified call matters: a virtual Open would come back through Current to here without
    // end.
    auto handle = RealFileSystem::Open(where, OpenMode::Read);
    std::string bytes;
    char buffer[65536];
    for (std::size_t n; (n = handle->Read(buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    return bytes;
}

std::unique_ptr<FileHandle> DryRunFileSystem::Open(const std::string& path, OpenMode mode) {
    std::string where = Resolve(path);
    std::optional<std::string> now = Current(where);
    switch (mode) {
    case OpenMode::Read:
        if (!now) {
            if (RealFileSystem::IsDirectory(where))
                throw BasicError(75, where);
            throw BasicError(53, where);
        }
        return std::make_unique<DryRunHandle>(this, where, *now, false);
    case OpenMode::CreateNew:
        if (now)
            throw BasicError(58, where);
        [[fallthrough]];
    case OpenMode::Truncate:
        // Recorded at once, so the file exists, empty, even before the first write.
        written_[where].clear();
        deleted_.erase(where);
        return std::make_unique<DryRunHandle>(this, where, std::string(), true);
    case OpenMode::Append:
        // A missing or deleted file starts empty; unlike Truncate, nothing is recorded until Write
        // or Close.
        return std::make_unique<DryRunHandle>(this, where, now.value_or(""), true);
    }
    throw BasicError(5);
}

bool DryRunFileSystem::Exists(const std::string& path) {
    std::string where = Resolve(path);
    if (written_.count(where))
        return true;
    return !deleted_.count(where) && RealFileSystem::Exists(where);
}

bool DryRunFileSystem::IsDirectory(const std::string& path) {
    return !written_.count(Resolve(path)) && RealFileSystem::IsDirectory(path);
}

bool DryRunFileSystem::IsRegularFile(const std::string& path) {
    return Current(path).has_value();
}

void DryRunFileSystem::Kill(const std::string& path) {
    std::string where = Resolve(path);
    if (!Current(where))
        throw BasicError(53, where);
    // Both steps are needed: an entry left in written_ would win over the deletion, and without
    // the deletion the disk's file would show through again.
    written_.erase(where);
    deleted_.insert(where);
}

void DryRunFileSystem::FileCopy(const std::string& from, const std::string& to) {
    std::optional<std::string> bytes = Current(from);
    if (!bytes)
        throw BasicError(53, from);
    std::string where = Resolve(to);
    written_[where] = *bytes;
    deleted_.erase(where);
}

void DryRunFileSystem::Rename(const std::string& from, const std::string& to) {
    // Renaming a path to itself is let through, which RenameNew refuses.
    if (Exists(to) && Resolve(to) != Resolve(from))
        throw BasicError(58, to);
    RenameOver(from, to);
}

void DryRunFileSystem::RenameOver(const std::string& from, const std::string& to) {
    // Copied out before anything is erased, so the contents survive when both names resolve to one
    // path.
    std::optional<std::string> bytes = Current(from);
    if (!bytes)
        throw BasicError(53, from);
    std::string source = Resolve(from), target = Resolve(to);
    written_.erase(source);
    // Only a file really on disk is marked deleted: a temporary living just in written_ and
    // renamed over its target leaves the target alone in Changes().
    if (RealFileSystem::IsRegularFile(source))
        deleted_.insert(source);
    written_[target] = *bytes;
    deleted_.erase(target);
}

void DryRunFileSystem::RenameNew(const std::string& from, const std::string& to) {
    if (Exists(to))
        throw BasicError(58, to);
    RenameOver(from, to);
}

void DryRunFileSystem::CopyPermissions(const std::string&, const std::string&) {}

bool DryRunFileSystem::MayWrite(const std::string& path) {
    std::string where = Resolve(path);
    // A path already written, or with no regular file on disk, counts as writable; otherwise the
    // disk's permissions decide.
    return written_.count(where) || !RealFileSystem::IsRegularFile(where) ||
           RealFileSystem::MayWrite(where);
}

std::unique_ptr<FileLock> DryRunFileSystem::LockFile(const std::string&,
                                                     std::chrono::milliseconds) {
    return std::make_unique<NoLock>();
}

void DryRunFileSystem::MakeDirectories(const std::string&) {}

bool DryRunFileSystem::SameFile(const std::string& a, const std::string& b) {
    // Once either path has contents in memory, the disk's idea of identity no longer applies, so
    // resolved names are compared.
    if (written_.count(Resolve(a)) || written_.count(Resolve(b)))
        return Resolve(a) == Resolve(b);
    return RealFileSystem::SameFile(a, b);
}

std::map<std::string, std::optional<std::string>> DryRunFileSystem::Changes() const {
    std::map<std::string, std::optional<std::string>> out;
    for (const auto& [path, bytes] : written_)
        out[path] = bytes;
    for (const std::string& path : deleted_)
        if (!written_.count(path))
            out[path] = std::nullopt;
    return out;
}

} // namespace tk::cli
