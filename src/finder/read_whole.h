#pragma once
// Reads a whole file into a buffer the caller keeps from file to file, so a
// search of many files allocates (and the threads of a parallel one fault
// in fresh pages) only when a file is larger than any before it.

#include <string>

namespace tk {

class FileSystem;

// `buffer` holds the file's bytes afterwards; raises as FileSystem::Open
// and FileHandle::Read do.
void ReadWhole(FileSystem& files, const std::string& path, std::string& buffer);

} // namespace tk
