/*
 * Serves numbered text files from a table indexed by file number, in which slot 0 stays empty. An
 * input file is read whole by Open and then served from memory by moving `pos`; the other modes
 * write through a handle, and `pos` counts the bytes the file holds. Reads and writes fetch their
 * entry through `reader` or `writer`, which raise when the number is not open or was opened the
 * other way.
 */
#include "files/basic_files.h"

#include "text/basic_error.h"

namespace tk {

BasicFiles::~BasicFiles() {
    for (auto& file : open_) {
        if (!file)
            continue;
        // An error from closing must not leave the destructor or keep the remaining files from
        // being closed.
        ResumeNext([&] {
            if (file->writer)
                file->writer->Close();
        });
        file.reset();
    }
}

// Nothing is reserved: until Open succeeds with the number, a second call returns the same one.
int BasicFiles::FreeFile() const {
    for (int n = 1; n <= kMaxFile; ++n)
        if (!open_[static_cast<std::size_t>(n)])
            return n;
    Raise(err::TooManyFiles);
}

bool BasicFiles::IsOpen(int number) const {
    // The range is tested before the table is indexed, so any int may be asked about, negative
    // ones included.
    return number >= 1 && number <= kMaxFile && open_[static_cast<std::size_t>(number)] != nullptr;
}

void BasicFiles::Open(const std::string& path, FileMode mode, int number) {
    if (number < 1 || number > kMaxFile)
        Raise(err::BadFileNameOrNumber);
    if (IsOpen(number))
        Raise(err::FileAlreadyOpen);
    auto file = std::make_unique<File>();
    file->mode = mode;
    // Resolved first, so that the comparison below works on full paths and not on the spelling the
    // caller used.
    file->path = files_.Resolve(path);
    // Writing a file that is also open would pull it from under the reader,
    // or interleave two writers.
    for (const auto& other : open_) {
        // Two Input opens of one path may stand side by side. This comes before the switch, so a
        // refused Output open has not yet emptied the file.
        if (other && other->path == file->path &&
            (mode != FileMode::Input || other->mode != FileMode::Input))
            Raise(err::FileAlreadyOpen);
    }
    switch (mode) {
    case FileMode::Input:
        file->bytes = files_.ReadAll(file->path);
        break;
    case FileMode::Output:
        file->writer = files_.Open(file->path, OpenMode::Truncate);
        break;
    case FileMode::Append:
        file->writer = files_.Open(file->path, OpenMode::Append);
        // Counting starts at the existing length: appending to a file of 10 bytes gives Lof 10 and
        // Seek 11 before the first write.
        file->pos = static_cast<std::size_t>(file->writer->Size());
        break;
    }
    // The slot is filled last, so an open that raises leaves the number free.
    open_[static_cast<std::size_t>(number)] = std::move(file);
}

void BasicFiles::Close(int number) {
    if (!IsOpen(number))
        return;
    // Moved out before the handle is closed, so the number is free even when that raises.
    std::unique_ptr<File> file = std::move(open_[static_cast<std::size_t>(number)]);
    if (file->writer)
        file->writer->Close();
}

void BasicFiles::CloseAll() {
    // Every file gets closed; the first failure is reported afterwards.
    std::exception_ptr first;
    for (int n = 1; n <= kMaxFile; ++n) {
        try {
            Close(n);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

BasicFiles::File& BasicFiles::get(int number) {
    if (!IsOpen(number))
        Raise(err::BadFileNameOrNumber);
    return *open_[static_cast<std::size_t>(number)];
}

const BasicFiles::File& BasicFiles::get(int number) const {
    if (!IsOpen(number))
        Raise(err::BadFileNameOrNumber);
    return *open_[static_cast<std::size_t>(number)];
}

BasicFiles::File& BasicFiles::reader(int number) {
    File& file = get(number);
    if (file.mode != FileMode::Input)
        Raise(err::BadFileMode);
    return file;
}

BasicFiles::File& BasicFiles::writer(int number) {
    File& file = get(number);
    if (file.mode == FileMode::Input)
        Raise(err::BadFileMode);
    return file;
}

std::string BasicFiles::LineInput(int number) {
    File& file = reader(number);
    // Seek may have put `pos` beyond the end, hence not a plain test for equality.
    if (file.pos >= file.bytes.size())
        Raise(err::InputPastEndOfFile);
    LineSpan span = BasicLineAt(file.bytes, file.pos);
    file.pos = span.next;
    return file.bytes.substr(span.begin, span.end - span.begin);
}

std::string BasicFiles::Input(int number, long count) {
    File& file = reader(number);
    if (count < 0)
        Raise(err::InvalidProcedureCall);
    std::size_t n = static_cast<std::size_t>(count);
    // The first test guards the unsigned subtraction, which would wrap with `pos` past the end.
    // With 10 bytes and `pos` at 8, a count of 2 is served and 3 raises, leaving `pos` where it
    // was.
    if (file.pos > file.bytes.size() || file.bytes.size() - file.pos < n)
        Raise(err::InputPastEndOfFile);
    std::string out = file.bytes.substr(file.pos, n);
    file.pos += n;
    return out;
}

void BasicFiles::Print(int number, std::string_view text) {
    File& file = writer(number);
    std::string line;
    line.reserve(text.size() + 2);
    line.append(text);
    line.append("\r\n");
    file.writer->Write(line);
    // Moved only after the write returned, so a failed write is not counted.
    file.pos += line.size();
}

void BasicFiles::PrintNoNewline(int number, std::string_view text) {
    File& file = writer(number);
    file.writer->Write(text);
    file.pos += text.size();
}

bool BasicFiles::Eof(int number) const {
    const File& file = get(number);
    return file.mode != FileMode::Input || file.pos >= file.bytes.size();
}

long BasicFiles::Seek(int number) const {
    return static_cast<long>(get(number).pos) + 1;
}

void BasicFiles::Seek(int number, long position) {
    File& file = get(number);
    if (file.mode != FileMode::Input)
        Raise(err::BadFileMode);
    if (position < 1)
        Raise(err::InvalidProcedureCall);
    file.pos = static_cast<std::size_t>(position - 1);
}

long BasicFiles::Loc(int number) const {
    return static_cast<long>(get(number).pos);
}

long BasicFiles::Lof(int number) const {
    const File& file = get(number);
    // For a written file `pos` is the length, since it starts at the old size and only writes move
    // it.
    return static_cast<long>(file.mode == FileMode::Input ? file.bytes.size() : file.pos);
}

} // namespace tk
