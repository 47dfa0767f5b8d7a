#include "finder/file_scan.h"
#include "finder/piece_scan.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tk {

FileScan::FileScan(const TextFinder& finder, std::string_view searchText, std::string_view bytes)
    : FileScan(finder, searchText, bytes, 1, "declarations") {}

FileScan::FileScan(const TextFinder& finder, std::string_view searchText, std::string_view bytes,
                   long firstLine, std::string_view title)
    : finder_(finder), searchText_(searchText), bytes_(bytes),
      impossible_(searchText.find('\n') != std::string_view::npos), lineAtCounted_(firstLine),
      title_(title) {}

long FileScan::EndLine() {
    lineAtCounted_ +=
        static_cast<long>(CountLineFeeds(bytes_.data() + counted_, bytes_.data() + bytes_.size()));
    counted_ = bytes_.size();
    return lineAtCounted_;
}

std::string_view FileScan::EndTitle() {
    const std::size_t size = bytes_.size();
    if (titled_ >= size)
        return title_;
    // The piece's last line, and back from it to the lines already seen.
    std::size_t end = bytes_[size - 1] == '\n' ? size - 1 : size;
    const void* lf =
        end > titled_ ? ::memrchr(bytes_.data() + titled_, '\n', end - titled_) : nullptr;
    std::size_t begin =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - bytes_.data()) + 1 : titled_;
    trackTitle(begin, end);
    return title_;
}

// A line ends at LF; a CR before it belongs to the line end.
std::string_view FileScan::lineAt(std::size_t begin, std::size_t end) const {
    if (end > begin && end < bytes_.size() && bytes_[end - 1] == '\r')
        --end;
    return bytes_.substr(begin, end - begin);
}

namespace {

// Whether the line starting at `p` may be a header: its first byte after
// blanks starts "Sub", "Function", "Private" or "Static".
inline bool MayBeHeader(const char* p, const char* end) {
    while (p < end && *p == ' ')
        ++p;
    return p < end && (*p == 'S' || *p == 'F' || *p == 'P');
}

#if defined(__x86_64__)
// The line feeds of each 32-byte block, from the last block back, as bits.
__attribute__((target("avx2"))) unsigned LineFeedsAvx2(const char* p) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'))));
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

// Calls `line(begin)` for the start of each line of [from, to), the last
// first, while it returns false: one look at each block of bytes, not a
// search for each line.
template <class Line>
void EachLineStartBackwards(const char* data, std::size_t from, std::size_t to, Line line) {
    std::size_t p = to;
#if defined(__x86_64__)
    if (HasAvx2()) {
        while (p >= from + 32) {
            unsigned mask = LineFeedsAvx2(data + p - 32);
            while (mask != 0) {
                unsigned bit = 31u - static_cast<unsigned>(__builtin_clz(mask));
                std::size_t lf = p - 32 + bit;
                if (lf + 1 < to && line(lf + 1))
                    return;
                mask &= ~(1u << bit);
            }
            p -= 32;
        }
    }
#endif
    while (p > from) {
        --p;
        if (data[p] == '\n' && p + 1 < to && line(p + 1))
            return;
    }
    line(from);
}

void FileScan::trackTitle(std::size_t begin, std::size_t end) {
    // The latest header at or before this line wins: look back from it to
    // the lines already seen, and stop at the first header found.
    const char* data = bytes_.data();
    const std::size_t from = std::min(titled_, begin);
    titled_ = end < bytes_.size() ? end + 1 : end;
    std::string_view line = lineAt(begin, end);
    if (IsProcedureHeader(line)) {
        title_ = ProcedureTitle(line);
        return;
    }
    EachLineStartBackwards(data, from, begin, [&](std::size_t start) {
        if (!MayBeHeader(data + start, data + begin))
            return false;
        const void* lf = ::memchr(data + start, '\n', begin - start);
        std::size_t stop =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : begin;
        std::string_view candidate = lineAt(start, stop);
        if (!IsProcedureHeader(candidate))
            return false;
        title_ = ProcedureTitle(candidate);
        return true;
    });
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
        const void* lf = hit > pos_ ? ::memrchr(data + pos_, '\n', hit - pos_) : nullptr;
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
