/*
 * Replaces a file while keeping its old content under another name beside it. The CommitWithBackup
 * overloads that take byte strings wrap them as writer callbacks and end in the last overload,
 * which prepares both temporaries and then calls PublishBoth. BackupAhead ends in the same
 * PublishBoth but prepares the backup on its own thread, which shares the backup's session, a stop
 * flag and a captured exception with the caller.
 */
#include "files/backup.h"

#include <memory>

#include "files/file_system.h"
#include "files/path.h"
#include "files/replace_session.h"
#include "text/basic_error.h"

namespace tk {

namespace {

// Equal resolved names match even when nothing exists there yet. Different names can still reach
// one file, as hard links do, so SameFile is asked too, but only when both exist.
bool SameName(FileSystem& fs, const std::string& a, const std::string& b) {
    std::string ra = fs.FollowLinks(fs.Resolve(a)), rb = fs.FollowLinks(fs.Resolve(b));
    if (ra == rb)
        return true;
    return fs.Exists(ra) && fs.Exists(rb) && fs.SameFile(ra, rb);
}

} // namespace

// The first rule broken gives the answer. A BasicError raised while looking becomes the refusal
// text, so a path that cannot be checked is refused as well.
std::string BackupRefusal(FileSystem& fs, const std::string& file, const std::string& backup,
                          const std::vector<std::string>& inputs) {
    try {
        if (DirectoryOf(ToSlashes(backup)) != DirectoryOf(ToSlashes(file)) ||
            FileNameOf(ToSlashes(backup)) == ".." || FileNameOf(ToSlashes(backup)) == ".")
            return "the backup is not in the folder of " + file;
        std::string resolved = fs.Resolve(backup);
        if (fs.FollowLinks(resolved) != resolved)
            return "the backup is a link; it is not written through";
        if (fs.Exists(resolved) && !fs.IsRegularFile(resolved))
            return "the backup is not a plain file";
        if (SameName(fs, file, backup))
            return "the backup would be the file itself";
        for (const std::string& input : inputs)
            if (SameName(fs, input, backup))
                return "the backup would overwrite " + input + ", a file of this run";
    } catch (const BasicError& e) {
        return e.description();
    }
    return {};
}

namespace {

// A failure of the backup says so, as the caller names the file only.
template <typename Step> auto OnBackup(const std::string& backup, Step step) {
    try {
        return step();
    } catch (const BasicError& e) {
        // Number and cause are kept, so a caller that tests the number sees the same error. Only a
        // BasicError is reworded; anything else passes through unchanged.
        throw BasicError(e.number(), "backup " + backup + ": " + e.description(), e.cause());
    }
}

} // namespace

void CommitWithBackup(FileSystem& fs, ReplaceSession& file, std::string_view before,
                      std::string_view after, const std::string& backup) {
    CommitWithBackup(
        fs, file, before, [&](FileHandle& out) { out.Write(after); }, backup);
}

void CommitWithBackup(FileSystem& fs, ReplaceSession& file, std::string_view before,
                      const std::function<void(FileHandle&)>& produce, const std::string& backup,
                      const std::function<void()>& beforePublish) {
    // `before` may run twice, for the backup and again for a restore, but both times within this
    // call, so capturing the view by reference is enough.
    CommitWithBackup(
        fs, file, [&](FileHandle& out) { out.Write(before); }, produce, backup, beforePublish);
}

namespace {

std::unique_ptr<ReplaceSession> BackupSession(FileSystem& fs, ReplaceSession& file,
                                              const std::string& backup) {
    auto kept = OnBackup(backup, [&] { return std::make_unique<ReplaceSession>(fs, backup); });
    // Done before Prepare, so the permissions are asked for before any old content is written to
    // the backup.
    kept->TakePermissionsOf(file.target());
    return kept;
}

// Publishes the prepared file, then its prepared backup; when the backup's
// rename fails the file gets `before` back.
void PublishBoth(FileSystem& fs, ReplaceSession& file, std::unique_ptr<ReplaceSession>& kept,
                 const std::function<void(FileHandle&)>& before, const std::string& backup) {
    // Stays outside the try: when this raises, the backup has not been published and there is
    // nothing to put back.
    file.Publish();
    try {
        OnBackup(backup, [&] { kept->Publish(); });
    } catch (...) {
        // The backup's lock goes first: the restore takes the file's anew.
        kept.reset();
        try {
            ReplaceSession restore(fs, file.target());
            restore.Commit(before);
        } catch (const std::exception&) {
            // The backup's own failure is the one to report.
        }
        // The inner handler has ended by now, so this rethrows the backup's failure and not one
        // from the restore.
        throw;
    }
}

} // namespace

void CommitWithBackup(FileSystem& fs, ReplaceSession& file,
                      const std::function<void(FileHandle&)>& before,
                      const std::function<void(FileHandle&)>& produce, const std::string& backup,
                      const std::function<void()>& beforePublish) {
    auto kept = BackupSession(fs, file, backup);
    // The old content is prepared first, so a backup that cannot be written ends the call before
    // `produce` runs.
    OnBackup(backup, [&] { kept->Prepare(before); });
    file.Prepare(produce);
    if (beforePublish)
        beforePublish();
    PublishBoth(fs, file, kept, before, backup);
}

namespace {

// Not a BasicError, so OnBackup lets it through unworded and the writer thread's catch-all takes
// it.
struct Stopped {};

// The backup's temporary as its writer sees it: once the backup is to
// stop, its next write raises, so a long copy ends early.
class StoppingHandle : public FileHandle {
public:
    StoppingHandle(FileHandle& inner, const std::atomic<bool>& stop) : inner_(inner), stop_(stop) {}
    std::size_t Read(char* buffer, std::size_t size) override { return inner_.Read(buffer, size); }
    void Write(std::string_view bytes) override {
        StopHere();
        inner_.Write(bytes);
    }
    // The flag is looked at once per call, so a range already being copied runs to its end before
    // a stop is noticed.
    bool CopyRange(FileHandle& source, std::uint64_t offset, std::uint64_t size) override {
        StopHere();
        return inner_.CopyRange(source, offset, size);
    }
    void Flush() override {
        StopHere();
        inner_.Flush();
    }
    void Close() override { inner_.Close(); }
    std::uint64_t Size() override { return inner_.Size(); }

private:
    void StopHere() const {
        // Relaxed order is enough, as the flag guards no other data; the join in Wait does the
        // ordering for the rest.
        if (stop_.load(std::memory_order_relaxed))
            throw Stopped{};
    }
    FileHandle& inner_;
    const std::atomic<bool>& stop_;
};

} // namespace

BackupAhead::BackupAhead(FileSystem& fs, ReplaceSession& file,
                         std::function<void(FileHandle&)> before, const std::string& backup)
    : fs_(fs), file_(file), before_(std::move(before)), backup_(backup),
      kept_(BackupSession(fs, file, backup)) {
    // Started in the body, when kept_, stop_ and failed_, which the thread uses, are already
    // built. The session was made on the caller's thread, so a failure to lock raises before any
    // thread exists.
    writer_ = std::thread([this] {
        try {
            OnBackup(backup_, [&] {
                kept_->Prepare([&](FileHandle& out) {
                    StoppingHandle stopping(out, stop_);
                    before_(stopping);
                });
            });
        } catch (...) {
            // An exception leaving a thread's function would end the process, so it is held here;
            // Commit reads it only after the join.
            failed_ = std::current_exception();
        }
    });
}

BackupAhead::~BackupAhead() {
    // The flag must be set before the wait, or a long copy would run to its end. After a commit
    // the thread is already joined and both lines do nothing.
    stop_ = true;
    Wait();
}

void BackupAhead::Wait() {
    if (writer_.joinable())
        writer_.join();
}

void BackupAhead::Commit(const std::function<void(FileHandle&)>& produce) {
    // kept_ is empty after a successful commit, and also after a failed backup rename, because
    // PublishBoth resets it.
    if (!kept_)
        Raise(err::InvalidProcedureCall, "The backup was committed already: " + backup_);
    try {
        file_.Prepare(produce);
    } catch (...) {
        // Without new content the backup is useless, so it is cut short. The failure of `produce`
        // is the one raised, even if the backup failed too.
        stop_ = true;
        Wait();
        throw;
    }
    Wait();
    // Checked before PublishBoth, so a backup that could not be prepared leaves both the file and
    // the previous backup in place.
    if (failed_)
        std::rethrow_exception(failed_);
    PublishBoth(fs_, file_, kept_, before_, backup_);
    kept_.reset();
}

} // namespace tk
