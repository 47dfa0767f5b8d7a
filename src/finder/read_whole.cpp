#include "finder/read_whole.h"

#include "platform/file_system.h"

namespace tk {

void ReadWhole(FileSystem& files, const std::string& path, std::string& buffer) {
    auto file = files.Open(path, OpenMode::Read);
    // One byte more than the size hint, so reaching the end needs no probe
    // read into a second buffer; a file grown meanwhile is read on.
    std::size_t want = static_cast<std::size_t>(file->Size()) + 1;
    if (buffer.size() < want)
        buffer.resize(want);
    std::size_t got = 0;
    while (true) {
        if (got == buffer.size())
            buffer.resize(buffer.size() * 2);
        std::size_t n = file->Read(buffer.data() + got, buffer.size() - got);
        if (n == 0)
            break;
        got += n;
    }
    file->Close();
    buffer.resize(got);
}

} // namespace tk
