#include "files/file_system.h"

#include "files/stale_temporaries.h"
#include "text/basic_error.h"

namespace tk {

FileSystem::FileSystem() : stale_(std::make_shared<StaleTemporaries>()) {}

StaleTemporaries& FileSystem::staleTemporaries() {
    return *stale_;
}

std::string FileSystem::ReadAll(const std::string& path) {
    auto file = Open(path, OpenMode::Read);
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(file->Size()));
    std::size_t got = 0;
    // The size is a hint: the file may be shorter or longer by now.
    while (true) {
        if (got == bytes.size()) {
            // Usually the end: probe before growing, which would copy it all.
            char probe[4096];
            std::size_t n = file->Read(probe, sizeof probe);
            if (n == 0)
                break;
            bytes.append(probe, n);
            got += n;
            continue;
        }
        std::size_t n = file->Read(bytes.data() + got, bytes.size() - got);
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(got);
    file->Close();
    return bytes;
}

void FileSystem::WriteAll(const std::string& path, std::string_view bytes) {
    auto file = Open(path, OpenMode::Truncate);
    file->Write(bytes);
    file->Close();
}

void FileSystem::Append(const std::string& path, std::string_view bytes) {
    auto file = Open(path, OpenMode::Append);
    file->Write(bytes);
    file->Close();
}

} // namespace tk
