/*
 * Opens the file, passes its size to ReadGrowing as a starting size, and closes it after the last
 * read.
 */
#include "finder/read_whole.h"

#include "files/file_system.h"

namespace tk {

void ReadWhole(FileSystem& files, const std::string& path, std::string& buffer) {
    auto file = files.Open(path, OpenMode::Read);
    ReadGrowing(static_cast<std::size_t>(file->Size()), buffer,
                [&](char* data, std::size_t room) { return file->Read(data, room); });
    file->Close();
}

} // namespace tk
