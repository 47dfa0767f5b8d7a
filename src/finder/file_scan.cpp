#include "finder/file_scan.h"

#include <cstring>

#ifdef _WIN32
namespace {

// The C library of Windows has no memrchr.
const void* memrchr(const void* data, int c, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0)
        if (p[--size] == static_cast<unsigned char>(c))
            return p + size;
    return nullptr;
}

} // namespace
#endif

namespace tk {

FileScan::FileScan(const TextFinder& finder, std::string_view searchText, std::string_view bytes)
    : finder_(finder), searchText_(searchText), bytes_(bytes),
      impossible_(searchText.find('\n') != std::string_view::npos) {}

// A line ends at LF; a CR before it belongs to the line end.
std::string_view FileScan::lineAt(std::size_t begin, std::size_t end) const {
    if (end > begin && end < bytes_.size() && bytes_[end - 1] == '\r')
        --end;
    return bytes_.substr(begin, end - begin);
}

void FileScan::trackTitle(std::size_t begin, std::size_t end) {
    // The latest header at or before this line wins: look back from it
    // to the lines already seen, and stop at the first header found.
    const char* data = bytes_.data();
    std::size_t lineBegin = begin, lineEnd = end;
    while (true) {
        std::string_view line = lineAt(lineBegin, lineEnd);
        if (IsProcedureHeader(line)) {
            title_ = ProcedureTitle(line);
            break;
        }
        if (lineBegin <= titled_ || lineBegin == 0)
            break;
        lineEnd = lineBegin - 1; // the LF that ends the line before
        const void* lf =
            lineEnd > titled_ ? memrchr(data + titled_, '\n', lineEnd - titled_) : nullptr;
        lineBegin =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : titled_;
    }
    titled_ = end < bytes_.size() ? end + 1 : end;
}

bool FileScan::Next(MatchKind kind, FoundLine& found) {
    const char* data = bytes_.data();
    const std::size_t size = bytes_.size();
    while (pos_ < size && !impossible_) {
        std::size_t hit = searchText_.empty() ? pos_ : finder_.Find(bytes_, pos_);
        if (hit == std::string_view::npos) {
            pos_ = size;
            break;
        }
        const void* lf = hit > pos_ ? memrchr(data + pos_, '\n', hit - pos_) : nullptr;
        std::size_t begin =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : pos_;
        const void* next = ::memchr(data + hit, '\n', size - hit);
        std::size_t end =
            next ? static_cast<std::size_t>(static_cast<const char*>(next) - data) : size;
        std::string_view line = lineAt(begin, end);
        pos_ = end < size ? end + 1 : size;
        // A hit that runs into the line end is no hit in the line: look on
        // in the same line from the byte after it.
        if (!searchText_.empty() && hit + searchText_.size() > begin + line.size()) {
            std::size_t again = finder_.Find(line, hit - begin + 1);
            if (again == std::string_view::npos)
                continue;
        }
        if (line.empty())
            continue; // only an empty search text lands here

        lineAtCounted_ += static_cast<long>(CountLineFeeds(data + counted_, data + begin));
        counted_ = begin;
        trackTitle(begin, end);
        if (!PassesKindTest(line, searchText_, kind))
            continue;
        found.number = lineAtCounted_;
        found.text = line;
        found.title = title_;
        return true;
    }
    return false;
}

} // namespace tk
