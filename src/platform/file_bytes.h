#pragma once
// A whole file read into memory that is not cleared first: the read itself
// writes every byte, so a large form costs one pass over its pages, not two.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace tk {

class FileBytes {
  public:
    FileBytes() = default;
    FileBytes(std::unique_ptr<char[]> data, std::size_t size)
        : data_(std::move(data)), size_(size) {}

    std::string_view view() const { return {data_.get(), size_}; }
    std::size_t size() const { return size_; }

  private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
};

// The file's bytes, as ReadAll gives them (with its errors).
FileBytes ReadFileBytes(FileSystem& fs, const std::string& path);

} // namespace tk
