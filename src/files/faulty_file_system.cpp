/*
 * Wraps another file system and passes calls on, raising a chosen error in place of the N-th one.
 * Calls that can fail are counted first, by Check under their own kind and under Any, or by
 * CheckOther under Any alone, and reach the inner object only if no fault is due. Open returns a
 * Handle that reports back to the same counters, so steps on open files and on paths share one
 * sequence. FailAt arms a slot relative to what it has already counted, and Hit decides whether
 * the current call is due.
 */
#include "files/faulty_file_system.h"

#include "text/basic_error.h"

namespace tk {

namespace {

int UsualError(FaultKind kind) {
    switch (kind) {
    case FaultKind::Write:
        return err::DiskFull;
    case FaultKind::Flush:
        return err::DeviceIOError;
    case FaultKind::Lock:
        return err::FileAlreadyOpen;
    default:
        return err::PathFileAccessError;
    }
}

} // namespace

// MapAll and ReadsAt keep the base defaults, so callers fall back to Read, where each call is
// counted.
class FaultyFileSystem::Handle : public FileHandle {
public:
    Handle(std::unique_ptr<FileHandle> inner, FaultyFileSystem& owner)
        : inner_(std::move(inner)), owner_(owner) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        owner_.CheckOther(err::DeviceIOError);
        return inner_->Read(buffer, size);
    }
    void Write(std::string_view bytes) override {
        owner_.Check(FaultKind::Write);
        inner_->Write(bytes);
    }
    void Flush() override {
        owner_.Check(FaultKind::Flush);
        inner_->Flush();
    }
    // Counted as a write, copied or not, so a copy can be made to fail.
    bool CopyRange(FileHandle& source, std::uint64_t offset, std::uint64_t size) override {
        owner_.Check(FaultKind::Write);
        // The inner handle should meet its own kind of source, not this wrapper, so one layer is
        // taken off. Only this handle's owner counts the copy.
        auto* wrapped = dynamic_cast<Handle*>(&source);
        return inner_->CopyRange(wrapped ? *wrapped->inner_ : source, offset, size);
    }
    void Close() override {
        owner_.CheckOther(err::DeviceIOError);
        inner_->Close();
    }
    std::uint64_t Size() override { return inner_->Size(); }

private:
    std::unique_ptr<FileHandle> inner_;
    FaultyFileSystem& owner_;
};

void FaultyFileSystem::FailAt(FaultKind kind, int nth, FaultRepeat repeat, int errorNumber) {
    std::lock_guard hold(mutex_);
    Slot& s = slot(kind);
    // An absolute count: with 3 seen and nth 2, failAt is 5, so the second call from now fails.
    // Zero or a negative nth disarms the slot.
    s.failAt = nth > 0 ? s.seen + nth : 0;
    s.repeat = repeat;
    // Any stores 0 because its usual error depends on the call that gets hit; Check and CheckOther
    // fill it in then.
    s.error = errorNumber ? errorNumber : kind == FaultKind::Any ? 0 : UsualError(kind);
}

void FaultyFileSystem::ClearFaults() {
    std::lock_guard hold(mutex_);
    for (Slot& s : slots_)
        s.failAt = 0;
}

bool FaultyFileSystem::Hit(FaultKind kind) {
    // The caller must hold mutex_. The count rises even with no fault armed, since FailAt builds
    // on it.
    Slot& s = slot(kind);
    ++s.seen;
    if (s.failAt == 0)
        return false;
    return s.repeat == FaultRepeat::Once ? s.seen == s.failAt : s.seen >= s.failAt;
}

void FaultyFileSystem::Check(FaultKind kind) {
    int error = 0;
    {
        std::lock_guard hold(mutex_);
        // Both slots are counted before either result is tested; a short-circuit would let Any
        // miss calls that fail by their own kind.
        bool own = Hit(kind);
        bool any = Hit(FaultKind::Any);
        if (!own && !any)
            return;
        ++failures_;
        // When both are due, the kind's own fault picks the error, and one failure is counted.
        const Slot& s = slot(own ? kind : FaultKind::Any);
        error = s.error ? s.error : UsualError(kind);
    }
    Raise(error);
}

void FaultyFileSystem::CheckOther(int error) {
    {
        std::lock_guard hold(mutex_);
        if (!Hit(FaultKind::Any))
            return;
        ++failures_;
        const Slot& s = slot(FaultKind::Any);
        if (s.error)
            error = s.error;
    }
    Raise(error);
}

void FaultyFileSystem::CopyPermissions(const std::string& from, const std::string& to) {
    CheckOther(err::PathFileAccessError);
    inner_.CopyPermissions(from, to);
}

std::string FaultyFileSystem::FollowLinks(const std::string& path) {
    CheckOther(err::PathNotFound);
    return inner_.FollowLinks(path);
}

std::vector<std::string> FaultyFileSystem::List(const std::string& directory,
                                                const std::string& pattern) {
    CheckOther(err::PathNotFound);
    return inner_.List(directory, pattern);
}

std::vector<std::string> FaultyFileSystem::ListDirectories(const std::string& directory) {
    CheckOther(err::PathNotFound);
    return inner_.ListDirectories(directory);
}

void FaultyFileSystem::MakeDirectories(const std::string& path) {
    CheckOther(err::PathFileAccessError);
    inner_.MakeDirectories(path);
}

std::unique_ptr<FileHandle> FaultyFileSystem::Open(const std::string& path, OpenMode mode) {
    Check(FaultKind::Open);
    // The check comes before the inner Open, so a failed Truncate leaves the old content in place.
    return std::make_unique<Handle>(inner_.Open(path, mode), *this);
}

std::unique_ptr<FileLock> FaultyFileSystem::LockFile(const std::string& path,
                                                     std::chrono::milliseconds wait) {
    Check(FaultKind::Lock);
    return inner_.LockFile(path, wait);
}

void FaultyFileSystem::Kill(const std::string& path) {
    Check(FaultKind::Delete);
    inner_.Kill(path);
}

void FaultyFileSystem::FileCopy(const std::string& from, const std::string& to) {
    Check(FaultKind::Copy);
    inner_.FileCopy(from, to);
}

void FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
    Check(FaultKind::Rename);
    inner_.Rename(from, to);
}

void FaultyFileSystem::RenameOver(const std::string& from, const std::string& to) {
    Check(FaultKind::Rename);
    inner_.RenameOver(from, to);
}

void FaultyFileSystem::RenameNew(const std::string& from, const std::string& to) {
    Check(FaultKind::Rename);
    inner_.RenameNew(from, to);
}

} // namespace tk
