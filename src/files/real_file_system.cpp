#include "files/real_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "files/path.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk {

namespace {

bool StatOf(const std::string& path, struct stat& st) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    return ::stat(path.c_str(), &st) == 0;
}

bool IsDir(const std::string& path) {
    struct stat st;
    return StatOf(path, st) && S_ISDIR(st.st_mode);
}

// A missing file is 53 when its directory exists and 76 when it does not.
int MissingNumber(const std::string& path) {
    std::string dir = DirectoryOf(path);
    return dir.empty() || IsDir(dir) ? err::FileNotFound : err::PathNotFound;
}

// The run time's number for a system error; the system's own words go
// with it where the number says less (75 for a denied access, a loop of
// links, a file too large for the limit).
int ErrnoNumber(int e, const std::string& path) {
    switch (e) {
    case ENOENT:
        return MissingNumber(path);
    case ENOTDIR:
    case ELOOP:
        return err::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
    case EXDEV:
    case ENOTEMPTY:
        return err::PathFileAccessError;
    case EEXIST:
        return err::FileAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return err::DiskFull;
    case EMFILE:
    case ENFILE:
        return err::TooManyFiles;
    case ENAMETOOLONG:
    case EINVAL:
        return err::BadFileNameOrNumber;
    default:
        return err::DeviceIOError;
    }
}

[[noreturn]] void RaiseErrno(int e, const std::string& path) {
    int number = ErrnoNumber(e, path);
    bool plain = e == ENOENT || e == EEXIST || e == ENOSPC;
    throw BasicError(number, {}, plain ? std::string() : std::string(std::strerror(e)));
}

void WriteFully(int fd, const char* data, std::size_t size, const std::string& path) {
    // In pieces: one huge write has the system look for large runs of free
    // memory for the file's cache, which can cost far more than the copy.
    constexpr std::size_t kMostAtOnce = std::size_t{1} << 20;
    while (size > 0) {
        ssize_t n = ::write(fd, data, std::min(size, kMostAtOnce));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseErrno(errno, path);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

#ifdef __linux__
// Errors of copy_file_range that say only that it cannot copy between
// these two files: another kind of file system, two of them, a file opened
// to append, a kernel or a sandbox without the call. A write would not
// fail for them.
bool CannotCopyHere(int e) {
    return e == EXDEV || e == ENOSYS || e == EOPNOTSUPP || e == EINVAL || e == EBADF || e == EPERM;
}
#endif

class RealFileHandle : public FileHandle {
public:
    // `size` is the file's size when it was opened, from the stat made then.
    RealFileHandle(int fd, std::string path, std::uint64_t size, bool writeBehind = false)
        : fd_(fd), path_(std::move(path)), openedSize_(size), writeBehind_(writeBehind) {}
    ~RealFileHandle() override {
        if (fd_ < 0)
            return;
        try {
            Push();
        } catch (const std::exception&) {
            // A handle dropped without Close has nobody to tell.
        }
        ::close(fd_);
    }

    std::size_t Read(char* buffer, std::size_t size) override {
        while (true) {
            ssize_t n = ::read(fd_, buffer, size);
            if (n >= 0)
                return static_cast<std::size_t>(n);
            if (errno != EINTR)
                RaiseErrno(errno, path_);
        }
    }

    bool ReadsAt() const override { return true; }
    std::size_t ReadAt(char* buffer, std::size_t size, std::uint64_t offset) override {
        while (true) {
            ssize_t n = ::pread(fd_, buffer, size, static_cast<off_t>(offset));
            if (n >= 0)
                return static_cast<std::size_t>(n);
            if (errno != EINTR)
                RaiseErrno(errno, path_);
        }
    }

    void Write(std::string_view bytes) override {
        written_ = true;
        if (pending_.size() + bytes.size() > kBuffer)
            Push();
        if (bytes.size() >= kBuffer) {
            // A slice at a time, so a long run of bytes is sent on to the
            // disk while the rest of it is written.
            for (std::size_t at = 0; at < bytes.size(); at += kSendEvery) {
                std::size_t n = std::min<std::size_t>(bytes.size() - at, kSendEvery);
                WriteFully(fd_, bytes.data() + at, n, path_);
                Wrote(n);
            }
        } else {
            pending_.append(bytes);
        }
    }

    void Flush() override {
        Push();
        if (::fsync(fd_) != 0)
            RaiseErrno(errno, path_);
    }

    bool CopyRange(FileHandle& source, std::uint64_t offset, std::uint64_t size) override {
#ifdef __linux__
        auto* from = dynamic_cast<RealFileHandle*>(&source);
        if (!from || from == this || from->fd_ < 0 || fd_ < 0)
            return false;
        if (size == 0)
            return true;
        from->Push();
        Push();
        // In pieces, as WriteFully writes: the kernel copies a page at a
        // time either way, and a piece bounds what one call holds up.
        constexpr std::uint64_t kMostAtOnce = std::uint64_t{16} << 20;
        auto at = static_cast<off_t>(offset);
        std::uint64_t done = 0;
        while (done < size) {
            auto want = static_cast<std::size_t>(std::min(size - done, kMostAtOnce));
            ssize_t n = ::copy_file_range(from->fd_, &at, fd_, nullptr, want, 0);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if (!CannotCopyHere(errno))
                    RaiseErrno(errno, path_);
                if (done == 0)
                    return false;
                // Refused part way (a file system that copies some ranges
                // only): the rest goes through the process.
                CopyThrough(*from, static_cast<std::uint64_t>(at), size - done);
                break;
            }
            if (n == 0)
                Raise(err::InputPastEndOfFile);
            done += static_cast<std::uint64_t>(n);
            Wrote(static_cast<std::size_t>(n));
        }
        written_ = true;
        return true;
#else
        return FileHandle::CopyRange(source, offset, size);
#endif
    }

    void Close() override {
        if (fd_ < 0)
            return;
        int fd = fd_;
        fd_ = -1;
        try {
            Push(fd);
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (::close(fd) != 0 && errno != EINTR)
            RaiseErrno(errno, path_);
    }

    std::uint64_t Size() override {
        // Until something is written, the size taken at the open will do:
        // a reader asks only to size its buffer.
        if (!written_)
            return openedSize_;
        struct stat st;
        if (::fstat(fd_, &st) != 0)
            RaiseErrno(errno, path_);
        return static_cast<std::uint64_t>(st.st_size) + pending_.size();
    }

    std::shared_ptr<const char> MapAll(std::size_t& size, MapPages pages) override {
        size = 0;
        struct stat st;
        if (!pending_.empty() || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
            return nullptr;
        auto length = static_cast<std::size_t>(st.st_size);
        // Populated at once: one call instead of a fault per page.
        int flags = MAP_PRIVATE | (pages == MapPages::Now ? MAP_POPULATE : 0);
        void* at = ::mmap(nullptr, length, PROT_READ, flags, fd_, 0);
        if (at == MAP_FAILED)
            return nullptr;
        size = length;
        return std::shared_ptr<const char>(static_cast<const char*>(at), [length](const char* p) {
            ::munmap(const_cast<char*>(p), length);
        });
    }

private:
    static constexpr std::size_t kBuffer = 64 * 1024;

    void CopyThrough(RealFileHandle& from, std::uint64_t offset, std::uint64_t size) {
        std::string buffer(std::min<std::uint64_t>(size, kBuffer * 16), '\0');
        while (size > 0) {
            std::size_t n =
                from.ReadAt(buffer.data(), std::min<std::uint64_t>(size, buffer.size()), offset);
            if (n == 0)
                Raise(err::InputPastEndOfFile);
            WriteFully(fd_, buffer.data(), n, path_);
            Wrote(n);
            offset += n;
            size -= n;
        }
    }

    void Push() {
        Push(fd_);
    }
    void Push(int fd) {
        if (pending_.empty())
            return;
        std::string out;
        out.swap(pending_);
        WriteFully(fd, out.data(), out.size(), path_);
        if (fd == fd_)
            Wrote(out.size());
    }

    // A file that is flushed before it is used (a safe replace's temporary)
    // has its pages sent to the disk every few MB as they are written, so
    // the flush at the end waits only for the last of them instead of
    // starting on the whole file then. Only a hint: the flush still checks.
    void Wrote(std::size_t n) {
#ifdef SYNC_FILE_RANGE_WRITE
        if (!writeBehind_)
            return;
        offset_ += n;
        if (offset_ - sentAt_ < kSendEvery)
            return;
        ::sync_file_range(fd_, static_cast<off_t>(sentAt_), static_cast<off_t>(offset_ - sentAt_),
                          SYNC_FILE_RANGE_WRITE);
        sentAt_ = offset_;
#else
        (void)n;
#endif
    }
    static constexpr std::uint64_t kSendEvery = std::uint64_t{8} << 20;

    int fd_;
    std::string path_;
    std::string pending_;
    std::uint64_t openedSize_;
    bool written_ = false;
    bool writeBehind_;
    std::uint64_t offset_ = 0; // bytes written to the file so far
    std::uint64_t sentAt_ = 0; // of those, sent on to the disk
};

// The entry of `directory` whose name equals `name` without regard to case;
// "" when there is none. Of several, the first in byte order, so the answer
// does not depend on the order the directory lists them.
std::string FindNoCase(const std::string& directory, const std::string& name) {
    DIR* dir = ::opendir(directory.c_str());
    if (!dir)
        return {};
    std::string best;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view candidate = entry->d_name;
        if (EqualsNoCase(candidate, name) && (best.empty() || candidate < best))
            best = candidate;
    }
    ::closedir(dir);
    return best;
}

bool NoCaseLess(const std::string& a, const std::string& b) {
    std::string ua = UCase(a), ub = UCase(b);
    return ua != ub ? ua < ub : a < b;
}

enum class EntryKind { File, Directory };

std::vector<std::string> Entries(const std::string& directory, EntryKind kind,
                                 const std::string& pattern) {
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) {
        if (errno == ENOENT)
            Raise(err::PathNotFound);
        RaiseErrno(errno, directory);
    }
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // The name first: a stat for every entry of a large folder is slow.
        if (!MatchesPattern(name, pattern))
            continue;
        bool isDir = IsDir(JoinPath(directory, name));
        if (isDir == (kind == EntryKind::Directory))
            names.push_back(std::move(name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), NoCaseLess);
    return names;
}

// Makes a new directory entry itself durable; a failure here leaves the
// rename done, so it is not reported.
void SyncDirectoryOf(const std::string& path) {
    std::string dir = DirectoryOf(path);
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool SameInode(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return StatOf(a, sa) && StatOf(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

std::string RealFileSystem::Resolve(const std::string& path) {
    std::string p = ToSlashes(path);
    struct stat st;
    if (p.empty() || StatOf(p, st))
        return p;
    std::vector<std::string> parts = PathComponents(p);
    std::string done = p[0] == '/' ? "/" : "";
    std::size_t i = 0;
    for (; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string exact = JoinPath(done, part);
        if (part == "." || part == ".." || StatOf(exact, st)) {
            done = exact;
            continue;
        }
        std::string match = FindNoCase(done.empty() ? "." : done, part);
        if (match.empty())
            break;
        done = JoinPath(done, match);
    }
    for (; i < parts.size(); ++i)
        done = JoinPath(done, parts[i]);
    return done;
}

namespace {

// The handle of a file just opened; a directory is refused, and for
// reading anything else that is not a plain file: a device or a pipe
// could be read for ever.
std::unique_ptr<FileHandle> Opened(int fd, const std::string& path, OpenMode mode) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw BasicError(err::PathFileAccessError, {}, std::strerror(EISDIR));
    }
    if (mode == OpenMode::Read) {
        if (!S_ISREG(st.st_mode)) {
            ::close(fd);
            throw BasicError(err::PathFileAccessError, {}, "Not a regular file");
        }
        // Opened without waiting, as a pipe would wait for a writer; a plain
        // file's reads wait all the same.
    }
    return std::make_unique<RealFileHandle>(fd, path, static_cast<std::uint64_t>(st.st_size),
                                            mode == OpenMode::CreateNew);
}

} // namespace

std::unique_ptr<FileHandle> RealFileSystem::Open(const std::string& path, OpenMode mode) {
    // A file read under its exact name is opened without resolving the name
    // first: that would cost a stat more for every file of a project.
    if (mode == OpenMode::Read && !path.empty()) {
        std::string exact = ToSlashes(path);
        int fd;
        do {
            fd = ::open(exact.c_str(), O_CLOEXEC | O_RDONLY | O_NONBLOCK);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0)
            return Opened(fd, exact, mode);
        if (errno != ENOENT && errno != ENOTDIR)
            RaiseErrno(errno, exact);
    }
    // A new file's name was picked fresh by the caller: matching it against
    // the folder's names without regard to case would read the whole folder.
    if (mode == OpenMode::CreateNew && !path.empty()) {
        std::string exact = ToSlashes(path);
        int fd;
        do {
            fd = ::open(exact.c_str(), O_CLOEXEC | O_WRONLY | O_CREAT | O_EXCL, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0)
            return Opened(fd, exact, mode);
        if (errno != ENOENT && errno != ENOTDIR)
            RaiseErrno(errno, exact);
    }
    std::string real = Resolve(path);
    if (real.empty())
        Raise(err::BadFileNameOrNumber);
    int flags = O_CLOEXEC;
    switch (mode) {
    case OpenMode::Read:
        flags |= O_RDONLY | O_NONBLOCK;
        break;
    case OpenMode::Truncate:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case OpenMode::Append:
        flags |= O_WRONLY | O_CREAT | O_APPEND;
        break;
    case OpenMode::CreateNew:
        flags |= O_WRONLY | O_CREAT | O_EXCL;
        break;
    }
    int fd;
    do {
        fd = ::open(real.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        RaiseErrno(errno, real);
    return Opened(fd, real, mode);
}

namespace {

// The stat of the file `path` names once resolved. A name spelt as on disk
// is answered by its own stat, which resolving would only repeat.
bool StatResolved(RealFileSystem& fs, const std::string& path, struct stat& st) {
    std::string exact = ToSlashes(path);
    if (!exact.empty() && StatOf(exact, st))
        return true;
    return StatOf(fs.Resolve(path), st);
}

} // namespace

bool RealFileSystem::Exists(const std::string& path) {
    struct stat st;
    return StatResolved(*this, path, st);
}

bool RealFileSystem::IsDirectory(const std::string& path) {
    struct stat st;
    return StatResolved(*this, path, st) && S_ISDIR(st.st_mode);
}

bool RealFileSystem::IsRegularFile(const std::string& path) {
    struct stat st;
    return StatResolved(*this, path, st) && S_ISREG(st.st_mode);
}

FileStamp RealFileSystem::Stamp(const std::string& path) {
    struct stat st;
    FileStamp stamp;
    if (!StatResolved(*this, path, st))
        return stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modifiedNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

void RealFileSystem::Kill(const std::string& path) {
    std::string real = Resolve(path);
    struct stat st;
    if (!StatOf(real, st))
        RaiseErrno(errno, real);
    if (S_ISDIR(st.st_mode))
        Raise(err::PathFileAccessError);
    if (::unlink(real.c_str()) != 0)
        RaiseErrno(errno, real);
}

void RealFileSystem::FileCopy(const std::string& from, const std::string& to) {
    std::string source = Resolve(from);
    std::string target = Resolve(to);
    struct stat st;
    if (!StatOf(source, st))
        RaiseErrno(errno, source);
    if (S_ISDIR(st.st_mode) || IsDir(target) || SameInode(source, target))
        Raise(err::PathFileAccessError);

    auto in = Open(source, OpenMode::Read);
    auto out = Open(target, OpenMode::Truncate);
    std::string buffer(256 * 1024, '\0');
    while (std::size_t n = in->Read(buffer.data(), buffer.size()))
        out->Write(std::string_view(buffer.data(), n));
    out->Close();
    in->Close();
    if (::chmod(target.c_str(), st.st_mode & 07777) != 0)
        RaiseErrno(errno, target);
}

void RealFileSystem::Rename(const std::string& from, const std::string& to) {
    std::string source = Resolve(from);
    std::string target = Resolve(to);
    struct stat st;
    if (!StatOf(source, st))
        RaiseErrno(errno, source);
    if (StatOf(target, st)) {
        if (!SameInode(source, target))
            Raise(err::FileAlreadyExists);
        // Only the case of the name changes: keep the new name as written.
        target = JoinPath(DirectoryOf(target), FileNameOf(ToSlashes(to)));
    }
    if (::rename(source.c_str(), target.c_str()) != 0)
        RaiseErrno(errno, target);
}

void RealFileSystem::RenameOver(const std::string& from, const std::string& to) {
    std::string source = Resolve(from);
    std::string target = Resolve(to);
    if (IsDir(target))
        Raise(err::PathFileAccessError);
    if (::rename(source.c_str(), target.c_str()) != 0)
        RaiseErrno(errno, source);
    SyncDirectoryOf(target);
}

void RealFileSystem::RenameNew(const std::string& from, const std::string& to) {
    std::string source = Resolve(from);
    std::string target = Resolve(to);
    int r = ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the flag: a hard link is made only where
        // no name is, and the old name then goes.
        r = ::link(source.c_str(), target.c_str());
        if (r == 0)
            ::unlink(source.c_str());
    }
    if (r != 0)
        RaiseErrno(errno, target);
    SyncDirectoryOf(target);
}

void RealFileSystem::CopyPermissions(const std::string& from, const std::string& to) {
    std::string source = Resolve(from);
    std::string target = Resolve(to);
    struct stat st;
    if (!StatOf(source, st))
        RaiseErrno(errno, source);
    // Owner first: changing it may clear the set-id bits chmod then restores.
    // Whoever may not give the file away may still keep its group.
    if (::chown(target.c_str(), st.st_uid, st.st_gid) != 0 &&
        ::chown(target.c_str(), static_cast<uid_t>(-1), st.st_gid) != 0) {
        // Neither may be set by this user: the new file stays theirs.
    }
    if (::chmod(target.c_str(), st.st_mode & 07777) != 0)
        RaiseErrno(errno, target);
}

std::string RealFileSystem::FollowLinks(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        if (n < 0)
            RaiseErrno(errno, p);
        link.resize(static_cast<std::size_t>(n));
        p = !link.empty() && link[0] == '/' ? link : JoinPath(DirectoryOf(p), link);
    }
    throw BasicError(err::PathNotFound, {}, std::strerror(ELOOP));
}

bool RealFileSystem::MayWrite(const std::string& path) {
    std::string real = Resolve(path);
    struct stat st;
    if (!StatOf(real, st))
        return false;
    return (st.st_mode & 0222) != 0 && ::access(real.c_str(), W_OK) == 0;
}

namespace {

class RealFileLock : public FileLock {
public:
    explicit RealFileLock(int fd) : fd_(fd) {}
    ~RealFileLock() override { ::close(fd_); } // closing releases the lock

private:
    int fd_;
};

} // namespace

std::unique_ptr<FileLock> RealFileSystem::LockFile(const std::string& path,
                                                   std::chrono::milliseconds wait) {
    std::string real = Resolve(path);
    if (real.empty())
        Raise(err::BadFileNameOrNumber);
    auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        // A missing file has no inode to lock: its directory stands in.
        bool missing = false;
        int fd = ::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            missing = true;
            std::string dir = DirectoryOf(real);
            fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        if (fd < 0) {
            if (errno == EACCES)
                Raise(err::PermissionDenied);
            RaiseErrno(errno, real);
        }
        struct stat held;
        if (::fstat(fd, &held) != 0 || (!missing && !S_ISREG(held.st_mode))) {
            ::close(fd);
            throw BasicError(err::PathFileAccessError, {},
                             S_ISDIR(held.st_mode) ? std::strerror(EISDIR) : "Not a regular file");
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int e = errno;
            ::close(fd);
            if (e != EWOULDBLOCK && e != EINTR)
                RaiseErrno(e, real);
            if (std::chrono::steady_clock::now() >= deadline)
                Raise(err::FileAlreadyOpen, "File in use by another run");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        // The lock counts only if the name still leads to what was locked:
        // a run that held it may have renamed a new file over it meanwhile.
        struct stat now;
        bool exists = StatOf(real, now);
        bool same =
            missing ? !exists : exists && now.st_dev == held.st_dev && now.st_ino == held.st_ino;
        if (same)
            return std::make_unique<RealFileLock>(fd);
        ::close(fd);
    }
}

std::vector<std::string> RealFileSystem::List(const std::string& directory,
                                              const std::string& pattern) {
    std::string real = Resolve(directory);
    return Entries(real.empty() ? "." : real, EntryKind::File, pattern);
}

std::vector<std::string> RealFileSystem::ListDirectories(const std::string& directory) {
    std::string real = Resolve(directory);
    return Entries(real.empty() ? "." : real, EntryKind::Directory, "");
}

void RealFileSystem::MakeDirectories(const std::string& path) {
    std::string real = Resolve(path);
    if (real.empty())
        Raise(err::BadFileNameOrNumber);
    std::string done = real[0] == '/' ? "/" : "";
    for (const std::string& part : PathComponents(real)) {
        done = JoinPath(done, part);
        if (::mkdir(done.c_str(), 0777) == 0)
            continue;
        if (errno == EEXIST) {
            if (!IsDir(done))
                Raise(err::PathFileAccessError);
            continue;
        }
        RaiseErrno(errno, done);
    }
}

} // namespace tk

namespace tk {

bool RealFileSystem::SameFile(const std::string& a, const std::string& b) {
    return SameInode(Resolve(a), Resolve(b));
}

} // namespace tk

namespace tk {

bool RealFileSystem::ListNames(const std::string& directory, std::vector<std::string>& names) {
    names.clear();
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!dir)
        return false;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(dir);
    return true;
}

} // namespace tk
