#include "files/file_bytes.h"

#include <cstdint>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tk {

namespace {

// A fresh buffer of `size` bytes. A large one asks for huge pages: the read
// then costs one page fault per 2 MB instead of one per 4 KB.
std::unique_ptr<char[]> NewBuffer(std::size_t size) {
    auto data = std::make_unique_for_overwrite<char[]>(size);
#ifdef MADV_HUGEPAGE
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    if (size >= 2 * kHuge) {
        auto start = reinterpret_cast<std::uintptr_t>(data.get());
        std::uintptr_t from = (start + kHuge - 1) & ~(kHuge - 1);
        std::uintptr_t to = (start + size) & ~(kHuge - 1);
        if (to > from)
            madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE); // advice only
    }
#endif
    return data;
}

} // namespace

void FileBytes::Release(std::size_t from, std::size_t to) const {
#ifdef __linux__
    if (!mapping_ || to > size_)
        return;
    constexpr std::uintptr_t kPage = 4096;
    auto start = reinterpret_cast<std::uintptr_t>(data_);
    std::uintptr_t a = (start + from + kPage - 1) & ~(kPage - 1);
    std::uintptr_t b = (start + to) & ~(kPage - 1);
    if (b > a)
        madvise(reinterpret_cast<void*>(a), b - a, MADV_DONTNEED); // advice only
#else
    (void)from;
    (void)to;
#endif
}

void FileBytes::Prefetch(std::size_t from, std::size_t to) const {
#if defined(__linux__) && defined(MADV_POPULATE_READ)
    if (!mapping_ || from >= to || to > size_)
        return;
    constexpr std::uintptr_t kPage = 4096;
    auto start = reinterpret_cast<std::uintptr_t>(data_);
    std::uintptr_t a = (start + from) & ~(kPage - 1);
    madvise(reinterpret_cast<void*>(a), start + to - a, MADV_POPULATE_READ); // advice only
#else
    (void)from;
    (void)to;
#endif
}

FileBytes ReadFileBytes(FileSystem& fs, const std::string& path, MapPages pages) {
    auto file = fs.Open(path, OpenMode::Read);
    FileBytes bytes = ReadFileBytes(*file, pages);
    file->Close();
    return bytes;
}

FileBytes ReadFileBytes(FileHandle& file, MapPages pages) {
    std::size_t capacity = static_cast<std::size_t>(file.Size());
    // A large file is mapped where the backend can: fresh memory for a
    // copy would have to be cleared by the system page by page first.
    constexpr std::size_t kMapFrom = std::size_t{4} << 20;
    if (capacity >= kMapFrom) {
        std::size_t mapped = 0;
        if (auto mapping = file.MapAll(mapped, pages))
            return FileBytes(std::move(mapping), mapped);
    }
    auto data = NewBuffer(capacity);
    std::size_t got = 0;
    // The size is a hint: the file may be shorter or longer by now.
    while (true) {
        if (got == capacity) {
            // Usually the end: probe before growing, which would copy it all.
            char probe[4096];
            std::size_t n = file.Read(probe, sizeof probe);
            if (n == 0)
                break;
            std::size_t grown = std::max(2 * capacity, got + n);
            auto bigger = NewBuffer(grown);
            std::memcpy(bigger.get(), data.get(), got);
            std::memcpy(bigger.get() + got, probe, n);
            data = std::move(bigger);
            capacity = grown;
            got += n;
            continue;
        }
        std::size_t n = file.Read(data.get() + got, capacity - got);
        if (n == 0)
            break;
        got += n;
    }
    return FileBytes(std::move(data), got);
}

} // namespace tk
