#pragma once
// The real file system, except that a file the editor holds open is read
// as the editor's text: the checks see what the user sees, unsaved.
// Writes go to the disk as usual.

#include <functional>
#include <string>

#include "files/real_file_system.h"

namespace tk::lsp {

class OverlayFileSystem : public RealFileSystem {
public:
    // Returns the open document's bytes for a path, or null.
    using Lookup = std::function<const std::string*(const std::string& path)>;
    explicit OverlayFileSystem(Lookup lookup) : lookup_(std::move(lookup)) {}

    std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode) override;
    bool Exists(const std::string& path) override;
    bool IsRegularFile(const std::string& path) override;

private:
    Lookup lookup_;
};

} // namespace tk::lsp
