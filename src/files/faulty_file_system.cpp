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

class FaultyFileSystem::Handle : public FileHandle {
public:
    Handle(std::unique_ptr<FileHandle> inner, FaultyFileSystem& owner)
        : inner_(std::move(inner)), owner_(owner) {}

    std::size_t Read(char* buffer, std::size_t size) override { return inner_->Read(buffer, size); }
    void Write(std::string_view bytes) override {
        owner_.Check(FaultKind::Write);
        inner_->Write(bytes);
    }
    void Flush() override {
        owner_.Check(FaultKind::Flush);
        inner_->Flush();
    }
    void Close() override { inner_->Close(); }
    std::uint64_t Size() override { return inner_->Size(); }

private:
    std::unique_ptr<FileHandle> inner_;
    FaultyFileSystem& owner_;
};

void FaultyFileSystem::FailAt(FaultKind kind, int nth, FaultRepeat repeat, int errorNumber) {
    Slot& s = slot(kind);
    s.failAt = nth > 0 ? s.seen + nth : 0;
    s.repeat = repeat;
    s.error = errorNumber ? errorNumber : UsualError(kind);
}

void FaultyFileSystem::ClearFaults() {
    for (Slot& s : slots_)
        s.failAt = 0;
}

void FaultyFileSystem::Check(FaultKind kind) {
    Slot& s = slot(kind);
    ++s.seen;
    if (s.failAt == 0)
        return;
    bool hit = s.repeat == FaultRepeat::Once ? s.seen == s.failAt : s.seen >= s.failAt;
    if (!hit)
        return;
    ++failures_;
    Raise(s.error);
}

std::unique_ptr<FileHandle> FaultyFileSystem::Open(const std::string& path, OpenMode mode) {
    Check(FaultKind::Open);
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

} // namespace tk
