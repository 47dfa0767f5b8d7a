#pragma once
// The Basic run time's numbered text files (Open ... For Input/Output/
// Append As #n, Line Input #, Print #, EOF, Seek, LOF, Close) over a
// FileSystem. Line Input # follows Basic's line rule (text/basic_lines.h);
// Print # ends its lines with CR LF.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"
#include "text/basic_lines.h"

namespace tk {

enum class FileMode { Input, Output, Append };

class BasicFiles {
public:
    static constexpr int kMaxFile = 255;

    explicit BasicFiles(FileSystem& files) : files_(files) {}
    ~BasicFiles(); // closes what is still open, errors ignored
    BasicFiles(const BasicFiles&) = delete;
    BasicFiles& operator=(const BasicFiles&) = delete;

    // The lowest number not in use (67 when all are).
    int FreeFile() const;

    // Input reads a file that must exist (53); Output creates or empties
    // it; Append creates it or writes at its end. Raises 52 for a number
    // outside 1..255 and 55 when the number is in use or the file is
    // already open for writing (or is to be written while open).
    void Open(const std::string& path, FileMode mode, int number);
    // A number that is not open is ignored, as in Basic. Raises when the
    // last buffered bytes cannot be written; the number is free either way.
    void Close(int number);
    void CloseAll();
    bool IsOpen(int number) const;

    // The next line without its end; 62 at the end of the file.
    std::string LineInput(int number);
    // The next `count` bytes; 62 when fewer are left.
    std::string Input(int number, long count);
    // Writes the text and CR LF / the text alone.
    void Print(int number, std::string_view text);
    void PrintNoNewline(int number, std::string_view text);

    bool Eof(int number) const; // always true for a file being written
    // Position of the next byte to read or write, from 1.
    long Seek(int number) const;
    // Moves an input file to a position from 1 (past the end gives EOF).
    void Seek(int number, long position);
    // Bytes read or written so far (Seek - 1).
    long Loc(int number) const;
    // Length of the file in bytes.
    long Lof(int number) const;

private:
    struct File {
        FileMode mode = FileMode::Input;
        std::string path;                   // as resolved
        std::string bytes;                  // Input: the whole file
        std::size_t pos = 0;                // next byte, from 0
        std::unique_ptr<FileHandle> writer; // Output and Append
    };

    File& get(int number);
    const File& get(int number) const;
    File& reader(int number);
    File& writer(int number);

    FileSystem& files_;
    std::array<std::unique_ptr<File>, kMaxFile + 1> open_{};
};

} // namespace tk
