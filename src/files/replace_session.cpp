#include "files/replace_session.h"

#include <unistd.h>

#include <random>

#include "files/path.h"
#include "files/stale_temporaries.h"
#include "text/basic_error.h"

namespace tk {

namespace {

constexpr std::string_view kTempMark = ReplaceSession::kTempMark;
constexpr std::size_t kTempTag = ReplaceSession::kTempSuffix - kTempMark.size();
constexpr std::string_view kTagChars =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string RandomTag() {
    // Seeded from the device and the process, so two runs started in the
    // same instant still differ; CreateNew settles any collision.
    static thread_local std::mt19937_64 rng{std::random_device{}() ^
                                            (static_cast<std::uint64_t>(::getpid()) << 32)};
    std::uniform_int_distribution<std::size_t> pick(0, kTagChars.size() - 1);
    std::string tag;
    for (std::size_t i = 0; i < kTempTag; ++i)
        tag += kTagChars[pick(rng)];
    return tag;
}

} // namespace

bool ReplaceSession::IsTemporaryOf(std::string_view name, std::string_view fileName) {
    if (name.size() != fileName.size() + kTempMark.size() + kTempTag)
        return false;
    if (name.substr(0, fileName.size()) != fileName)
        return false;
    if (name.substr(fileName.size(), kTempMark.size()) != kTempMark)
        return false;
    return name.substr(fileName.size() + kTempMark.size()).find_first_not_of(kTagChars) ==
           std::string_view::npos;
}

ReplaceSession::ReplaceSession(FileSystem& fs, const std::string& path, OnExisting existing)
    : fs_(fs), onExisting_(existing) {
    target_ = path;
    Open(nullptr);
}

ReplaceSession::ReplaceSession(FileSystem& fs, const std::string& path, OnExisting existing,
                               const ReplaceSession& first)
    : fs_(fs), onExisting_(existing) {
    target_ = path;
    Open(&first);
}

void ReplaceSession::Open(const ReplaceSession* first) {
    target_ = fs_.FollowLinks(fs_.Resolve(target_));
    if (target_.empty())
        Raise(err::BadFileNameOrNumber);
    if (fs_.IsDirectory(target_))
        Raise(err::PathFileAccessError);
    auto refuse = [&] {
        existed_ = fs_.Exists(target_);
        if (existed_ && onExisting_ == OnExisting::Refuse)
            Raise(err::FileAlreadyExists);
        if (existed_ && !fs_.MayWrite(target_))
            Raise(err::PermissionDenied);
    };
    refuse();
    const bool covered = first && !existed_ && !first->existed_ &&
                         DirectoryOf(target_) == DirectoryOf(first->target_);
    if (!covered)
        lock_ = fs_.LockFile(target_, fs_.lockWait());
    // The file may have come or gone while we waited.
    refuse();
    RemoveStaleTemporaries();
}

ReplaceSession::~ReplaceSession() {
    DropTemporary();
}

void ReplaceSession::DropTemporary() {
    if (temp_.empty())
        return;
    std::string temp;
    temp.swap(temp_);
    try {
        fs_.Kill(temp);
    } catch (const std::exception&) {
        // The failure that led here is the one to report.
    }
}

void ReplaceSession::RemoveStaleTemporaries() {
    // Holding the lock, no live run can own a temporary of this file: one
    // seen when the folder was listed, before the lock, belonged to a run
    // that has let go of it since.
    std::string dir = DirectoryOf(target_);
    for (const std::string& n : fs_.staleTemporaries().Take(fs_, dir, FileNameOf(target_)))
        ResumeNext([&] { fs_.Kill(JoinPath(dir, n)); });
}

std::string ReplaceSession::Read() {
    return fs_.ReadAll(target_);
}

void ReplaceSession::Commit(std::string_view bytes) {
    Commit([&](FileHandle& out) { out.Write(bytes); });
}

void ReplaceSession::Commit(const std::function<void(FileHandle&)>& produce) {
    Prepare(produce);
    Publish();
}

void ReplaceSession::Prepare(std::string_view bytes) {
    Prepare([&](FileHandle& out) { out.Write(bytes); });
}

void ReplaceSession::Prepare(const std::function<void(FileHandle&)>& produce) {
    if (committed_)
        Raise(err::InvalidProcedureCall, "The file was replaced already: " + target_);
    committed_ = true;

    std::unique_ptr<FileHandle> file;
    std::string temp;
    for (int attempt = 0; !file; ++attempt) {
        temp = target_ + std::string(kTempMark) + RandomTag();
        try {
            file = fs_.Open(temp, OpenMode::CreateNew);
        } catch (const BasicError& e) {
            if (e.number() != err::FileAlreadyExists || attempt >= 100) {
                committed_ = false;
                throw;
            }
        }
    }
    try {
        produce(*file);
        file->Flush();
        file->Close();
        file.reset();
        if (!permissionsFrom_.empty())
            fs_.CopyPermissions(permissionsFrom_, temp);
        else if (existed_)
            fs_.CopyPermissions(target_, temp);
    } catch (...) {
        file.reset();
        try {
            fs_.Kill(temp);
        } catch (const std::exception&) {
            // The first failure is the one to report.
        }
        // Nothing was replaced: the caller may try again.
        committed_ = false;
        throw;
    }
    temp_ = temp;
}

void ReplaceSession::Publish() {
    if (temp_.empty())
        Raise(err::InvalidProcedureCall, "Nothing prepared to replace " + target_);
    try {
        if (onExisting_ == OnExisting::Refuse)
            fs_.RenameNew(temp_, target_);
        else
            fs_.RenameOver(temp_, target_);
    } catch (...) {
        DropTemporary();
        throw;
    }
    temp_.clear();
    // The name leads to the new file now, which the lock never covered
    // (it held the old one): the next rewrite may start, this run's own
    // among them.
    lock_.reset();
}

void FileSystem::ReplaceFile(const std::string& path, std::string_view bytes) {
    ReplaceSession session(*this, path);
    session.Commit(bytes);
}

void FileSystem::ReplaceFile(const std::string& path,
                             const std::function<void(FileHandle&)>& produce) {
    ReplaceSession session(*this, path);
    session.Commit(produce);
}

} // namespace tk
