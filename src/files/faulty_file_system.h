#pragma once
// A file system that fails on purpose: wraps another one and makes the
// N-th operation of a chosen kind raise the error the real operation
// would, once or from then on. Tests use it to prove that no failure of a
// single step loses data. The files it opens must be closed before it goes.
// Several threads may use it at once; their calls are counted in the order
// they come.

#include <array>
#include <mutex>

#include "files/file_system.h"

namespace tk {

enum class FaultKind {
    Open,   // opening a file, in any mode
    Write,  // one Write or CopyRange on an open file
    Flush,  // one Flush on an open file
    Rename, // Rename, RenameOver and RenameNew
    Delete, // Kill
    Copy,   // FileCopy
    Lock,   // LockFile
    // Any call that can fail: the kinds above, and reading, closing,
    // listing, following links and copying permissions. Counting down
    // with it fails every step of a run in turn.
    Any,
};
inline constexpr int kFaultKinds = 8;

enum class FaultRepeat { Once, FromThenOn };

class FaultyFileSystem : public FileSystem {
public:
    explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

    // Fails the nth (from 1) operation of `kind` counted from now. The
    // error number defaults to the usual one for the kind: 75 for open,
    // rename, delete and copy, 55 for lock, 61 for write, 57 for flush
    // (with Any, that of the call that fails). One fault per kind; a new
    // call replaces the old one.
    void FailAt(FaultKind kind, int nth, FaultRepeat repeat = FaultRepeat::Once,
                int errorNumber = 0);
    void ClearFaults();

    // Operations of the kind seen so far (failed ones included), and how
    // many were made to fail.
    int count(FaultKind kind) const {
        std::lock_guard hold(mutex_);
        return slot(kind).seen;
    }
    int failures() const {
        std::lock_guard hold(mutex_);
        return failures_;
    }

    std::string Resolve(const std::string& path) override { return inner_.Resolve(path); }
    std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode) override;
    bool Exists(const std::string& path) override { return inner_.Exists(path); }
    bool IsDirectory(const std::string& path) override { return inner_.IsDirectory(path); }
    bool IsRegularFile(const std::string& path) override { return inner_.IsRegularFile(path); }
    bool SameFile(const std::string& a, const std::string& b) override {
        return inner_.SameFile(a, b);
    }
    void Kill(const std::string& path) override;
    void FileCopy(const std::string& from, const std::string& to) override;
    void Rename(const std::string& from, const std::string& to) override;
    void RenameOver(const std::string& from, const std::string& to) override;
    void RenameNew(const std::string& from, const std::string& to) override;
    void CopyPermissions(const std::string& from, const std::string& to) override;
    std::string FollowLinks(const std::string& path) override;
    bool MayWrite(const std::string& path) override { return inner_.MayWrite(path); }
    FileStamp Stamp(const std::string& path) override { return inner_.Stamp(path); }
    std::unique_ptr<FileLock> LockFile(const std::string& path,
                                       std::chrono::milliseconds wait) override;
    std::vector<std::string> List(const std::string& directory,
                                  const std::string& pattern) override;
    std::vector<std::string> ListDirectories(const std::string& directory) override;
    void MakeDirectories(const std::string& path) override;

private:
    class Handle; // the open files it hands out, which count writes and flushes
    void Check(FaultKind kind);
    // A call counted only as Any, failing with `error`.
    void CheckOther(int error);
    bool Hit(FaultKind kind);

    struct Slot {
        int seen = 0;
        int failAt = 0; // 0: no fault armed
        FaultRepeat repeat = FaultRepeat::Once;
        int error = 0;
    };
    Slot& slot(FaultKind kind) { return slots_[static_cast<std::size_t>(kind)]; }
    const Slot& slot(FaultKind kind) const { return slots_[static_cast<std::size_t>(kind)]; }

    FileSystem& inner_;
    mutable std::mutex mutex_; // over the slots and the failures
    std::array<Slot, kFaultKinds> slots_{};
    int failures_ = 0;
};

} // namespace tk
