#pragma once
// A whole file in memory: a large one mapped where the file system can, any
// other read into memory that is not cleared first (the read itself writes
// every byte), so a large form costs one pass over its pages, not two.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "files/file_system.h"

namespace tk {

class FileBytes {
public:
    FileBytes() = default;
    FileBytes(std::unique_ptr<char[]> data, std::size_t size)
        : owned_(std::move(data)), data_(owned_.get()), size_(size) {}
    // The bytes of a file mapped into memory.
    FileBytes(std::shared_ptr<const char> mapping, std::size_t size)
        : mapping_(std::move(mapping)), data_(mapping_.get()), size_(size) {}

    std::string_view view() const { return {data_, size_}; }
    std::size_t size() const { return size_; }

    // Lets the system take the pages of [from, to) out of this process, so
    // a pass over a large mapped file holds little of it; they are read
    // back from the file if used again. A copy in memory is kept.
    void Release(std::size_t from, std::size_t to) const;
    // Maps the pages of [from, to) of a mapped file in one call, where the
    // system can, instead of one fault for every few of them as they are
    // first used.
    void Prefetch(std::size_t from, std::size_t to) const;

private:
    std::unique_ptr<char[]> owned_;
    std::shared_ptr<const char> mapping_;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
};

// The file's bytes, as ReadAll gives them (with its errors).
// With MapPages::OnUse a mapped file costs only the pages used (see Release).
FileBytes ReadFileBytes(FileSystem& fs, const std::string& path, MapPages pages = MapPages::Now);
// The same from a file already open, read from its start, left open.
FileBytes ReadFileBytes(FileHandle& file, MapPages pages = MapPages::Now);

} // namespace tk
