#include "files/real_file_system.h"

#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <set>
#include <thread>

#include "files/path.h"
#include "files/wide_path.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

DWORD AttributesOf(const std::string& path) {
    if (path.empty()) {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    return ::GetFileAttributesW(ApiPath(path).c_str());
}

bool IsDir(const std::string& path) {
    DWORD a = AttributesOf(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// A missing file is 53 when its directory exists and 76 when it does not.
int MissingNumber(const std::string& path) {
    std::string dir = DirectoryOf(path);
    return dir.empty() || IsDir(dir) ? err::FileNotFound : err::PathNotFound;
}

// The run time's number for a Windows error, and the words the POSIX build
// gives with it (its C library's), so both builds report a failure alike;
// none where the number says it all.
struct ErrorMeaning {
    int number;
    const char* cause;
};

ErrorMeaning MeaningOf(DWORD e, const std::string& path) {
    switch (e) {
    case ERROR_FILE_NOT_FOUND:
        return {MissingNumber(path), nullptr};
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return {err::PathNotFound, nullptr};
    case ERROR_CANT_RESOLVE_FILENAME:
        return {err::PathNotFound, "Too many levels of symbolic links"};
    case ERROR_ACCESS_DENIED:
        return {err::PathFileAccessError, "Permission denied"};
    case ERROR_WRITE_PROTECT:
        return {err::PathFileAccessError, "Read-only file system"};
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
        return {err::PathFileAccessError, "Device or resource busy"};
    case ERROR_NOT_SAME_DEVICE:
        return {err::PathFileAccessError, "Invalid cross-device link"};
    case ERROR_DIR_NOT_EMPTY:
    case ERROR_CURRENT_DIRECTORY:
        return {err::PathFileAccessError, "Directory not empty"};
    case ERROR_DIRECTORY:
        return {err::PathNotFound, "Not a directory"};
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return {err::FileAlreadyExists, nullptr};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return {err::DiskFull, nullptr};
    case ERROR_TOO_MANY_OPEN_FILES:
        return {err::TooManyFiles, "Too many open files"};
    case ERROR_FILENAME_EXCED_RANGE:
        return {err::BadFileNameOrNumber, "File name too long"};
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER:
        return {err::BadFileNameOrNumber, "Invalid argument"};
    default:
        return {err::DeviceIOError, "Input/output error"};
    }
}

[[noreturn]] void RaiseError(DWORD e, const std::string& path) {
    ErrorMeaning m = MeaningOf(e, path);
    throw BasicError(m.number, {}, m.cause ? std::string(m.cause) : std::string());
}

[[noreturn]] void RaiseIsDirectory() {
    throw BasicError(err::PathFileAccessError, {}, "Is a directory");
}

[[noreturn]] void RaiseNotRegular() {
    throw BasicError(err::PathFileAccessError, {}, "Not a regular file");
}

[[noreturn]] void RaiseLast(const std::string& path) {
    RaiseError(::GetLastError(), path);
}

class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() { Reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : h_(other.Release()) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            Reset();
            h_ = other.Release();
        }
        return *this;
    }

    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE Release() {
        HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return h;
    }
    void Reset() {
        if (*this)
            ::CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE h_;
};

// A handle only for asking what the path names (its identity, its type).
Handle QueryHandle(const std::string& path) {
    return Handle(::CreateFileW(ApiPath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

struct FileId {
    DWORD volume = 0, high = 0, low = 0;
    bool operator==(const FileId&) const = default;
};

bool IdOf(HANDLE h, FileId& id) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(h, &info))
        return false;
    id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return true;
}

bool IdOf(const std::string& path, FileId& id) {
    Handle h = QueryHandle(path);
    return h && IdOf(h.get(), id);
}

bool SameId(const std::string& a, const std::string& b) {
    FileId ia, ib;
    return IdOf(a, ia) && IdOf(b, ib) && ia == ib;
}

class WinFileHandle : public FileHandle {
public:
    WinFileHandle(Handle h, std::string path, std::uint64_t size)
        : h_(std::move(h)), path_(std::move(path)), openedSize_(size) {}
    ~WinFileHandle() override {
        if (!h_)
            return;
        try {
            Push();
        } catch (const std::exception&) {
            // A handle dropped without Close has nobody to tell.
        }
    }

    std::size_t Read(char* buffer, std::size_t size) override {
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(h_.get(), buffer, want, &got, nullptr)) {
            DWORD e = ::GetLastError();
            if (e == ERROR_BROKEN_PIPE || e == ERROR_HANDLE_EOF)
                return 0;
            RaiseError(e, path_);
        }
        return got;
    }

    void Write(std::string_view bytes) override {
        written_ = true;
        if (pending_.size() + bytes.size() > kBuffer)
            Push();
        if (bytes.size() >= kBuffer)
            WriteFully(bytes);
        else
            pending_.append(bytes);
    }

    void Flush() override {
        Push();
        if (!::FlushFileBuffers(h_.get()))
            RaiseLast(path_);
    }

    void Close() override {
        if (!h_)
            return;
        Handle h(h_.Release());
        HANDLE raw = h.get();
        std::string out;
        out.swap(pending_);
        WriteFully(raw, out);
        if (!::CloseHandle(h.Release()))
            RaiseLast(path_);
    }

    std::uint64_t Size() override {
        if (!written_)
            return openedSize_;
        LARGE_INTEGER size;
        if (!::GetFileSizeEx(h_.get(), &size))
            RaiseLast(path_);
        return static_cast<std::uint64_t>(size.QuadPart) + pending_.size();
    }

    // Windows brings a view's pages in as they are used, either way.
    std::shared_ptr<const char> MapAll(std::size_t& size, MapPages) override {
        size = 0;
        LARGE_INTEGER length;
        if (!pending_.empty() || !::GetFileSizeEx(h_.get(), &length) || length.QuadPart <= 0)
            return nullptr;
        Handle mapping(::CreateFileMappingW(h_.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
        if (!mapping)
            return nullptr;
        // The view keeps the mapping alive once its handle is closed.
        void* at = ::MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0);
        if (!at)
            return nullptr;
        size = static_cast<std::size_t>(length.QuadPart);
        return std::shared_ptr<const char>(static_cast<const char*>(at),
                                           [](const char* p) { ::UnmapViewOfFile(p); });
    }

private:
    static constexpr std::size_t kBuffer = 64 * 1024;

    void Push() {
        std::string out;
        out.swap(pending_);
        WriteFully(h_.get(), out);
    }
    void WriteFully(std::string_view bytes) { WriteFully(h_.get(), bytes); }
    void WriteFully(HANDLE h, std::string_view bytes) {
        while (!bytes.empty()) {
            DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
            DWORD done = 0;
            if (!::WriteFile(h, bytes.data(), chunk, &done, nullptr))
                RaiseLast(path_);
            bytes.remove_prefix(done);
        }
    }

    Handle h_;
    std::string path_;
    std::string pending_;
    std::uint64_t openedSize_;
    bool written_ = false;
};

bool NoCaseLess(const std::string& a, const std::string& b) {
    std::string ua = UCase(a), ub = UCase(b);
    return ua != ub ? ua < ub : a < b;
}

enum class EntryKind { File, Directory };

std::vector<std::string> Entries(const std::string& directory, EntryKind kind,
                                 const std::string& pattern) {
    std::wstring search = ApiPath(directory);
    if (search.empty() || search.back() != L'\\')
        search += L'\\';
    search += L'*';
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileExW(search.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        DWORD e = ::GetLastError();
        if (e == ERROR_FILE_NOT_FOUND && IsDir(directory))
            return {}; // an empty root
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND || e == ERROR_DIRECTORY)
            Raise(err::PathNotFound);
        RaiseError(e, directory);
    }
    std::vector<std::string> names;
    do {
        std::string name = Utf8FromWide(found.cFileName);
        if (name == "." || name == "..")
            continue;
        if (!MatchesPattern(name, pattern))
            continue;
        bool isDir = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isDir == (kind == EntryKind::Directory))
            names.push_back(std::move(name));
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    std::sort(names.begin(), names.end(), NoCaseLess);
    return names;
}

// The name of the entry `path` names as the directory spells it; "" when
// there is none.
std::string NameOnDisk(const std::string& path) {
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileExW(ApiPath(path).c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return {};
    ::FindClose(find);
    return Utf8FromWide(found.cFileName);
}

} // namespace

std::string RealFileSystem::Resolve(const std::string& path) {
    // Windows finds a name in any case by itself; resolving only gives the
    // spelling on disk, which is what is shown.
    std::string p = ToSlashes(path);
    std::string done = PathRoot(p);
    std::vector<std::string> parts = PathComponents(std::string_view(p).substr(done.size()));
    std::size_t i = 0;
    for (; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string next = JoinPath(done, part);
        if (part == "." || part == "..") {
            done = next;
            continue;
        }
        if (part.find_first_of("*?") != std::string::npos)
            break;
        std::string match = NameOnDisk(next);
        if (match.empty())
            break;
        done = JoinPath(done, match);
    }
    for (; i < parts.size(); ++i)
        done = JoinPath(done, parts[i]);
    return done;
}

std::unique_ptr<FileHandle> RealFileSystem::Open(const std::string& path, OpenMode mode) {
    std::string real = ToSlashes(path);
    if (real.empty())
        Raise(err::BadFileNameOrNumber);
    DWORD access = GENERIC_WRITE, disposition = OPEN_EXISTING;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    switch (mode) {
    case OpenMode::Read:
        access = GENERIC_READ;
        flags |= FILE_FLAG_SEQUENTIAL_SCAN;
        break;
    case OpenMode::Truncate:
        disposition = CREATE_ALWAYS;
        break;
    case OpenMode::Append:
        access = FILE_APPEND_DATA | SYNCHRONIZE;
        disposition = OPEN_ALWAYS;
        break;
    case OpenMode::CreateNew:
        disposition = CREATE_NEW;
        break;
    }
    Handle h(::CreateFileW(ApiPath(real).c_str(), access, kShareAll, nullptr, disposition, flags,
                           nullptr));
    if (!h) {
        DWORD e = ::GetLastError();
        // A directory is refused as the POSIX layer refuses it.
        if (e == ERROR_ACCESS_DENIED && IsDir(real))
            RaiseIsDirectory();
        RaiseError(e, real);
    }
    // A device or a pipe could be read for ever.
    if (mode == OpenMode::Read && ::GetFileType(h.get()) != FILE_TYPE_DISK)
        RaiseNotRegular();
    LARGE_INTEGER size{};
    ::GetFileSizeEx(h.get(), &size);
    return std::make_unique<WinFileHandle>(std::move(h), real,
                                           static_cast<std::uint64_t>(size.QuadPart));
}

bool RealFileSystem::Exists(const std::string& path) {
    return AttributesOf(ToSlashes(path)) != INVALID_FILE_ATTRIBUTES;
}

bool RealFileSystem::IsDirectory(const std::string& path) {
    return IsDir(ToSlashes(path));
}

bool RealFileSystem::IsRegularFile(const std::string& path) {
    std::string real = ToSlashes(path);
    DWORD a = AttributesOf(real);
    if (a == INVALID_FILE_ATTRIBUTES || (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return false;
    // A device may look like a file by its attributes; its handle tells.
    Handle h = QueryHandle(real);
    return h && ::GetFileType(h.get()) == FILE_TYPE_DISK;
}

void RealFileSystem::Kill(const std::string& path) {
    std::string real = ToSlashes(path);
    DWORD a = AttributesOf(real);
    if (a == INVALID_FILE_ATTRIBUTES)
        RaiseLast(real);
    if (a & FILE_ATTRIBUTE_DIRECTORY)
        Raise(err::PathFileAccessError);
    if (!::DeleteFileW(ApiPath(real).c_str()))
        RaiseLast(real);
}

void RealFileSystem::FileCopy(const std::string& from, const std::string& to) {
    std::string source = ToSlashes(from), target = ToSlashes(to);
    DWORD a = AttributesOf(source);
    if (a == INVALID_FILE_ATTRIBUTES)
        RaiseLast(source);
    if ((a & FILE_ATTRIBUTE_DIRECTORY) || IsDir(target) || SameId(source, target))
        Raise(err::PathFileAccessError);
    // The copy takes the source's attributes along, as the POSIX copy its mode.
    if (!::CopyFileW(ApiPath(source).c_str(), ApiPath(target).c_str(), FALSE))
        RaiseLast(target);
}

void RealFileSystem::Rename(const std::string& from, const std::string& to) {
    std::string source = ToSlashes(from), target = ToSlashes(to);
    if (AttributesOf(source) == INVALID_FILE_ATTRIBUTES)
        RaiseLast(source);
    // Another file of that name is an error; the same file under another
    // case is a change of case only, made through a name of its own, as
    // not every file system takes a move onto the same name.
    if (AttributesOf(target) != INVALID_FILE_ATTRIBUTES) {
        if (!SameId(source, target))
            Raise(err::FileAlreadyExists);
        std::string step = source + ".tk~case";
        if (!::MoveFileExW(ApiPath(source).c_str(), ApiPath(step).c_str(), 0))
            RaiseLast(source);
        source = step;
    }
    if (!::MoveFileExW(ApiPath(source).c_str(), ApiPath(target).c_str(), 0))
        RaiseLast(target);
}

void RealFileSystem::RenameOver(const std::string& from, const std::string& to) {
    std::string source = ToSlashes(from), target = ToSlashes(to);
    DWORD a = AttributesOf(target);
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY))
        Raise(err::PathFileAccessError);
    std::wstring wideFrom = ApiPath(source), wideTo = ApiPath(target);
    if (a != INVALID_FILE_ATTRIBUTES) {
        // The replaced file keeps its attributes, its ACL and its identity
        // (creation time, short name, streams).
        if (::ReplaceFileW(wideTo.c_str(), wideFrom.c_str(), nullptr,
                           REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                           nullptr))
            return;
        DWORD e = ::GetLastError();
        // Gone meanwhile: the replacement is simply moved into place.
        if (e != ERROR_FILE_NOT_FOUND)
            RaiseError(e, source);
    }
    if (!::MoveFileExW(wideFrom.c_str(), wideTo.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        RaiseLast(source);
}

void RealFileSystem::RenameNew(const std::string& from, const std::string& to) {
    std::string source = ToSlashes(from), target = ToSlashes(to);
    // Without MOVEFILE_REPLACE_EXISTING the move fails on any file of that
    // name, in whatever case, in one step.
    if (!::MoveFileExW(ApiPath(source).c_str(), ApiPath(target).c_str(), MOVEFILE_WRITE_THROUGH))
        RaiseLast(target);
}

void RealFileSystem::CopyPermissions(const std::string& from, const std::string& to) {
    std::string source = ToSlashes(from), target = ToSlashes(to);
    DWORD a = AttributesOf(source);
    if (a == INVALID_FILE_ATTRIBUTES)
        RaiseLast(source);
    constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                            FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    // The access list stays as the folder gives it: ReplaceFileW keeps the
    // replaced file's own.
    DWORD kept = a & kKept;
    if (!::SetFileAttributesW(ApiPath(target).c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL))
        RaiseLast(target);
}

namespace {

// The reparse data of a symbolic link or a junction, as the system returns
// it (the layout of the driver kit's REPARSE_DATA_BUFFER).
struct ReparseData {
    DWORD tag;
    WORD dataLength;
    WORD reserved;
    WORD substituteOffset, substituteLength;
    WORD printOffset, printLength;
};
constexpr ULONG kSymlinkRelative = 1;

// Where the link `path` points, as written in it; "" when `path` is not a
// symbolic link or junction (or cannot be read as one).
std::string LinkTarget(const std::string& path) {
    Handle h(::CreateFileW(ApiPath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                           nullptr));
    if (!h)
        return {};
    alignas(8) char buffer[MAXIMUM_REPARSE_DATA_BUFFER_SIZE];
    DWORD got = 0;
    if (!::DeviceIoControl(h.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer, sizeof buffer,
                           &got, nullptr) ||
        got < sizeof(ReparseData))
        return {};
    const auto* data = reinterpret_cast<const ReparseData*>(buffer);
    const char* names = buffer + sizeof(ReparseData);
    bool relative = false;
    if (data->tag == IO_REPARSE_TAG_SYMLINK) {
        ULONG flags;
        std::memcpy(&flags, names, sizeof flags);
        relative = (flags & kSymlinkRelative) != 0;
        names += sizeof flags;
    } else if (data->tag != IO_REPARSE_TAG_MOUNT_POINT) {
        return {};
    }
    if (names + data->substituteOffset + data->substituteLength > buffer + got)
        return {};
    std::wstring target(reinterpret_cast<const wchar_t*>(names + data->substituteOffset),
                        data->substituteLength / sizeof(wchar_t));
    if (relative)
        return JoinPath(DirectoryOf(path), ToSlashes(Utf8FromWide(target)));
    // "\??\C:\dir" and "\??\UNC\server\share" in the system's own spelling.
    if (target.rfind(L"\\??\\UNC\\", 0) == 0)
        target = L"\\\\" + target.substr(8);
    else if (target.rfind(L"\\??\\", 0) == 0)
        target = target.substr(4);
    return ToSlashes(Utf8FromWide(target));
}

} // namespace

std::string RealFileSystem::FollowLinks(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        DWORD a = AttributesOf(p);
        if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_REPARSE_POINT))
            return p;
        std::string target = LinkTarget(p);
        if (target.empty())
            return p; // another kind of reparse point: a file in its own right
        p = target;
    }
    throw BasicError(err::PathNotFound, {}, "Too many levels of symbolic links");
}

namespace {

// Whether this user's rights on the file include writing its data, asked of
// its security descriptor: opening it to see would fail too while another
// run replaces it.
bool AccessAllowsWriting(const std::wstring& path) {
    constexpr SECURITY_INFORMATION kParts =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD need = 0;
    ::GetFileSecurityW(path.c_str(), kParts, nullptr, 0, &need);
    if (need == 0)
        return true; // nothing to ask: the write itself will tell
    std::string descriptor(need, '\0');
    auto* sd = reinterpret_cast<PSECURITY_DESCRIPTOR>(descriptor.data());
    HANDLE process = nullptr, token = nullptr;
    if (!::GetFileSecurityW(path.c_str(), kParts, sd, need, &need) ||
        !::OpenProcessToken(::GetCurrentProcess(),
                            TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_IMPERSONATE, &process))
        return true;
    bool allowed = true;
    if (::DuplicateToken(process, SecurityImpersonation, &token)) {
        GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                                FILE_ALL_ACCESS};
        DWORD wanted = FILE_WRITE_DATA;
        ::MapGenericMask(&wanted, &mapping);
        PRIVILEGE_SET privileges;
        DWORD privilegesSize = sizeof privileges, granted = 0;
        BOOL status = FALSE;
        if (::AccessCheck(sd, token, wanted, &mapping, &privileges, &privilegesSize, &granted,
                          &status))
            allowed = status != FALSE;
        ::CloseHandle(token);
    }
    ::CloseHandle(process);
    return allowed;
}

} // namespace

bool RealFileSystem::MayWrite(const std::string& path) {
    std::string real = ToSlashes(path);
    DWORD a = AttributesOf(real);
    if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_READONLY))
        return false;
    return AccessAllowsWriting(ApiPath(real));
}

namespace {

// The lock is one byte far past any file's end: Windows locks are
// mandatory, and a lock on the data would keep out this run's own reads.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

// Two holds on one file. A mutex named after the full path keeps out the
// other runs of this session even while the file is missing, or absent
// for the moment of a replace; it is freed by the system when a run dies
// holding it. The byte-range lock on the file keeps out runs on other
// machines sharing the folder.
std::mutex gHeldMutex;
std::set<std::wstring> gHeld; // a mutex is taken again by its own thread: not here

std::wstring LockName(const std::string& path) {
    std::wstring full = ApiPath(path);
    ::CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
    std::uint64_t hash = 1469598103934665603ull;
    for (wchar_t c : full)
        hash = (hash ^ static_cast<std::uint64_t>(c)) * 1099511628211ull;
    wchar_t name[64];
    ::swprintf(name, 64, L"Local\\tinkerly-lock-%016llx", static_cast<unsigned long long>(hash));
    return name;
}

class WinFileLock : public FileLock {
public:
    WinFileLock(std::wstring name, Handle mutex)
        : name_(std::move(name)), mutex_(std::move(mutex)) {}
    ~WinFileLock() override {
        if (file_) {
            OVERLAPPED at{};
            at.OffsetHigh = kLockOffsetHigh;
            ::UnlockFileEx(file_.get(), 0, 1, 0, &at);
        }
        ::ReleaseMutex(mutex_.get());
        std::lock_guard<std::mutex> hold(gHeldMutex);
        gHeld.erase(name_);
    }
    void HoldFile(Handle file) { file_ = std::move(file); }

private:
    std::wstring name_;
    Handle mutex_;
    Handle file_;
};

// The session-wide hold on `name`; null while another run (or another
// thread of this one) has it.
std::unique_ptr<WinFileLock> TakeNamed(const std::wstring& name, const std::string& path) {
    {
        std::lock_guard<std::mutex> hold(gHeldMutex);
        if (!gHeld.insert(name).second)
            return nullptr;
    }
    Handle mutex(::CreateMutexW(nullptr, FALSE, name.c_str()));
    DWORD got = mutex ? ::WaitForSingleObject(mutex.get(), 0) : WAIT_FAILED;
    if (got == WAIT_OBJECT_0 || got == WAIT_ABANDONED)
        return std::make_unique<WinFileLock>(name, std::move(mutex));
    DWORD e = ::GetLastError();
    {
        std::lock_guard<std::mutex> hold(gHeldMutex);
        gHeld.erase(name);
    }
    if (!mutex)
        RaiseError(e, path);
    return nullptr;
}

} // namespace

std::unique_ptr<FileLock> RealFileSystem::LockFile(const std::string& path,
                                                   std::chrono::milliseconds wait) {
    std::string real = ToSlashes(path);
    if (real.empty())
        Raise(err::BadFileNameOrNumber);
    std::wstring name = LockName(real);
    auto deadline = std::chrono::steady_clock::now() + wait;
    auto busy = [&] {
        if (std::chrono::steady_clock::now() >= deadline)
            Raise(err::FileAlreadyOpen, "File in use by another run");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    while (true) {
        std::unique_ptr<WinFileLock> lock = TakeNamed(name, real);
        if (!lock) {
            busy();
            continue;
        }
        DWORD a = AttributesOf(real);
        if (a == INVALID_FILE_ATTRIBUTES) {
            DWORD e = ::GetLastError();
            if (e != ERROR_FILE_NOT_FOUND)
                RaiseError(e, real);
            std::string dir = DirectoryOf(real);
            if (!dir.empty() && !IsDir(dir))
                Raise(err::PathNotFound);
            return lock; // nothing on disk to lock yet
        }
        if (a & FILE_ATTRIBUTE_DIRECTORY)
            RaiseIsDirectory();
        if (a & FILE_ATTRIBUTE_DEVICE)
            RaiseNotRegular();
        Handle h(::CreateFileW(ApiPath(real).c_str(), GENERIC_READ, kShareAll, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h) {
            DWORD e = ::GetLastError();
            if (e == ERROR_ACCESS_DENIED)
                Raise(err::PermissionDenied);
            RaiseError(e, real);
        }
        if (::GetFileType(h.get()) != FILE_TYPE_DISK)
            RaiseNotRegular();
        OVERLAPPED at{};
        at.OffsetHigh = kLockOffsetHigh;
        if (!::LockFileEx(h.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                          &at)) {
            DWORD e = ::GetLastError();
            if (e != ERROR_LOCK_VIOLATION && e != ERROR_IO_PENDING)
                RaiseError(e, real);
            h.Reset();
            lock.reset();
            busy();
            continue;
        }
        // The lock counts only if the name still leads to what was locked:
        // a run elsewhere may have replaced the file meanwhile.
        FileId held, now;
        bool same = IdOf(h.get(), held) && IdOf(real, now) && held == now;
        lock->HoldFile(std::move(h));
        if (same)
            return lock;
    }
}

std::vector<std::string> RealFileSystem::List(const std::string& directory,
                                              const std::string& pattern) {
    std::string real = ToSlashes(directory);
    return Entries(real.empty() ? "." : real, EntryKind::File, pattern);
}

std::vector<std::string> RealFileSystem::ListDirectories(const std::string& directory) {
    std::string real = ToSlashes(directory);
    return Entries(real.empty() ? "." : real, EntryKind::Directory, "");
}

void RealFileSystem::MakeDirectories(const std::string& path) {
    std::string real = ToSlashes(path);
    if (real.empty())
        Raise(err::BadFileNameOrNumber);
    std::string done = PathRoot(real);
    for (const std::string& part : PathComponents(std::string_view(real).substr(done.size()))) {
        done = JoinPath(done, part);
        if (part == "." || part == "..")
            continue;
        if (::CreateDirectoryW(ApiPath(done).c_str(), nullptr))
            continue;
        DWORD e = ::GetLastError();
        if (e == ERROR_ALREADY_EXISTS || e == ERROR_ACCESS_DENIED) {
            // An existing folder may refuse creation, as a drive's root does.
            if (IsDir(done))
                continue;
            if (e == ERROR_ALREADY_EXISTS)
                Raise(err::PathFileAccessError);
        }
        RaiseError(e, done);
    }
}

FileStamp RealFileSystem::Stamp(const std::string& path) {
    FileStamp stamp;
    Handle h = QueryHandle(ToSlashes(path));
    BY_HANDLE_FILE_INFORMATION info;
    if (!h || !::GetFileInformationByHandle(h.get(), &info))
        return stamp;
    stamp.exists = true;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.inode = static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    stamp.size = static_cast<std::uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    // 100 ns since 1601: any count will do that changes with each write.
    std::uint64_t ticks = static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32 |
                          info.ftLastWriteTime.dwLowDateTime;
    stamp.modifiedNs = static_cast<std::int64_t>(ticks) * 100;
    return stamp;
}

bool RealFileSystem::ListNames(const std::string& directory, std::vector<std::string>& names) {
    names.clear();
    std::wstring search = ApiPath(directory.empty() ? "." : ToSlashes(directory));
    if (search.empty() || search.back() != L'\\')
        search += L'\\';
    search += L'*';
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileExW(search.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND && IsDir(directory); // an empty root
    do {
        std::string name = Utf8FromWide(found.cFileName);
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    return true;
}

bool RealFileSystem::SameFile(const std::string& a, const std::string& b) {
    return SameId(ToSlashes(a), ToSlashes(b));
}

} // namespace tk
