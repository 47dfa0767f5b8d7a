#pragma once
// Reads a whole file into a buffer the caller keeps from file to file, so a
// search of many files allocates (and the threads of a parallel one fault
// in fresh pages) only when a file is larger than any before it.

#include <cstddef>
#include <string>

namespace tk {

class FileSystem;

// Fills `buffer` from `read(data, room)` (bytes read, 0 at the end) until
// the end. `sizeHint` is the file's size: one byte more is asked for, so
// reaching the end needs no probe read into a second buffer, and a file
// grown meanwhile is read on.
template <class Read> void ReadGrowing(std::size_t sizeHint, std::string& buffer, Read read) {
    if (buffer.size() < sizeHint + 1)
        buffer.resize(sizeHint + 1);
    std::size_t got = 0;
    while (true) {
        if (got == buffer.size())
            buffer.resize(buffer.size() * 2);
        std::size_t n = read(buffer.data() + got, buffer.size() - got);
        if (n == 0)
            break;
        got += n;
    }
    buffer.resize(got);
}

// `buffer` holds the file's bytes afterwards; raises as FileSystem::Open
// and FileHandle::Read do.
void ReadWhole(FileSystem& files, const std::string& path, std::string& buffer);

} // namespace tk
