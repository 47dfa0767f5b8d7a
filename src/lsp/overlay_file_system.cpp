/*
 * Asks the lookup first for opens in Read mode and for existence tests, and falls back to the real
 * file system when it returns null. A found text is copied into its own memory handle, so a later
 * edit of the document cannot disturb a read in progress.
 */
#include "lsp/overlay_file_system.h"

#include <cstring>

#include "text/basic_error.h"

namespace tk::lsp {

namespace {

class MemoryHandle : public FileHandle {
public:
    explicit MemoryHandle(std::string bytes) : bytes_(std::move(bytes)) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        // pos_ never passes the size, so the subtraction cannot wrap; at the end n is 0.
        std::size_t n = std::min(size, bytes_.size() - pos_);
        std::memcpy(buffer, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }
    void Write(std::string_view) override { throw BasicError(75); }
    void Flush() override {}
    void Close() override {}
    std::uint64_t Size() override { return bytes_.size(); }

private:
    std::string bytes_;
    std::size_t pos_ = 0;
};

} // namespace

std::unique_ptr<FileHandle> OverlayFileSystem::Open(const std::string& path, OpenMode mode) {
    if (mode == OpenMode::Read)
        if (const std::string* bytes = lookup_(Resolve(path)))
            return std::make_unique<MemoryHandle>(*bytes);
    return RealFileSystem::Open(path, mode);
}

bool OverlayFileSystem::Exists(const std::string& path) {
    return lookup_(Resolve(path)) || RealFileSystem::Exists(path);
}

bool OverlayFileSystem::IsRegularFile(const std::string& path) {
    return lookup_(Resolve(path)) || RealFileSystem::IsRegularFile(path);
}

} // namespace tk::lsp
