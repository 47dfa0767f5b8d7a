#pragma once
// The file system as the Basic run time sees it, shared by both GUI
// backends. Paths may use "\" as separator and need not match the case of
// the names on disk (see Resolve). Contents are bytes, never decoded.
// Failures raise BasicError: 53 file not found, 75 access denied or a
// directory where a file is wanted, 76 path not found, 57 device I/O
// error, 61 disk full.
//
// The virtual members are the primitives a backend implements and a
// wrapper (FaultyFileSystem) can intercept; ReadAll, WriteAll, Append and
// SafeReplace are built from them only, so every step they take can be
// made to fail.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

// One open file. Dropping a handle without Close closes it quietly.
class FileHandle {
  public:
    virtual ~FileHandle() = default;
    // Up to `size` bytes at the current position; 0 at the end.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
    virtual void Write(std::string_view bytes) = 0;
    // Pushes everything written so far to the disk itself (fsync).
    virtual void Flush() = 0;
    // Raises when data still buffered cannot be written.
    virtual void Close() = 0;
    virtual std::uint64_t Size() = 0;
};

enum class OpenMode {
    Read,     // must exist
    Truncate, // created or emptied
    Append,   // created, or written at its end
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // --- primitives

    // The path as it exists on disk: "\" becomes "/", and a path that does
    // not exist as written is matched without regard to case, one component
    // at a time. Components that match nothing are kept as written, so a
    // new file in an existing directory resolves to that directory.
    virtual std::string Resolve(const std::string& path) = 0;

    virtual std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode) = 0;

    virtual bool Exists(const std::string& path) = 0; // a file or a directory
    virtual bool IsDirectory(const std::string& path) = 0;

    // Deletes a file (53 when missing, 75 for a directory).
    virtual void Kill(const std::string& path) = 0;

    // Copies a file's bytes and permissions over `to`, which is created or
    // replaced. Copying a file onto itself raises 75.
    virtual void FileCopy(const std::string& from, const std::string& to) = 0;

    // Basic's Name: moves `from` to `to`; raises 58 when `to` exists
    // (unless it is the same file under another case).
    virtual void Rename(const std::string& from, const std::string& to) = 0;

    // Moves `from` over `to` in one step, replacing `to` if it exists.
    virtual void RenameOver(const std::string& from, const std::string& to) = 0;

    // Gives `to` the permission bits of `from`.
    virtual void CopyPermissions(const std::string& from, const std::string& to) = 0;

    // Names (not paths) of the files in `directory` that match the Basic
    // pattern ("*.frm", "FORM?.*"), sorted without regard to case.
    // Raises 76 when the directory does not exist.
    virtual std::vector<std::string> List(const std::string& directory,
                                          const std::string& pattern) = 0;
    // Names of the subdirectories, sorted the same way; "." and ".." left out.
    virtual std::vector<std::string> ListDirectories(const std::string& directory) = 0;

    // Creates the directory and any missing parents; an existing one is fine.
    virtual void MakeDirectories(const std::string& path) = 0;

    // Whether two existing paths name one file (another spelling, a link).
    virtual bool SameFile(const std::string& a, const std::string& b) = 0;

    // --- built on the primitives

    std::string ReadAll(const std::string& path);
    void WriteAll(const std::string& path, std::string_view bytes);
    void Append(const std::string& path, std::string_view bytes);

    // Replaces the file's content so that, whatever fails, the file holds
    // either its old bytes or all of the new ones. The new content goes to
    // `tempPath` (the caller's choice, in the same directory, must not be
    // the file itself), is flushed to disk, takes the file's permissions
    // and is renamed over it. On failure the temporary file is deleted and
    // the first error is raised. A missing file is created.
    void SafeReplace(const std::string& path, const std::string& tempPath, std::string_view bytes);
};

} // namespace tk
