#include "finder/file_scan.h"
#include "finder/piece_scan.h"

#include <algorithm>
#include <cstdint>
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
      impossible_(searchText.find('\n') != std::string_view::npos), lineAtSeen_(firstLine),
      title_(title) {}

long FileScan::EndLine() const {
    return lineAtSeen_ +
           static_cast<long>(CountLineFeeds(bytes_.data() + seen_, bytes_.data() + bytes_.size()));
}

std::string_view FileScan::EndTitle() {
    if (seen_ < bytes_.size())
        titleBackwards(seen_, bytes_.size());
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
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return has;
}

// A run between matches up to this long is caught up block by block; a
// longer one is counted and then searched back from its end, since a
// header is seldom far back while the counting runs at memory speed.
constexpr std::size_t kBlockRun = 16 * 1024;

// Line feeds, blanks and the letters a header may start with, 64 bytes as
// bits (bit i for byte i).
struct BlockBits {
    std::uint64_t lineFeeds, blanks, letters;
};

#define TK_AVX2 __attribute__((target("avx2,popcnt"), always_inline)) inline

TK_AVX2 std::uint64_t Bits64(__m256i lo, __m256i hi, __m256i c) {
    const auto l = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, c)));
    const auto h = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, c)));
    return static_cast<std::uint64_t>(l) | static_cast<std::uint64_t>(h) << 32;
}

TK_AVX2 std::uint32_t LetterBits(__m256i v) {
    const __m256i s = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('S'));
    const __m256i f = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('F'));
    const __m256i p = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('P'));
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_or_si256(s, f), p)));
}

TK_AVX2 BlockBits BitsOf(const char* p) {
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    return {Bits64(lo, hi, _mm256_set1_epi8('\n')), Bits64(lo, hi, _mm256_set1_epi8(' ')),
            static_cast<std::uint64_t>(LetterBits(lo)) | static_cast<std::uint64_t>(LetterBits(hi))
                                                             << 32};
}
#undef TK_AVX2

// Calls `line(first)` with the first byte after blanks of each line starting
// in [from, to) whose first such byte is a header's letter, in order;
// returns the line feeds of [from, to). `from` is a line start.
template <class Line>
__attribute__((target("avx2,popcnt"))) std::size_t
EachHeaderLetter(const char* data, std::size_t from, std::size_t to, Line line) {
    std::size_t lineFeeds = 0;
    // Whether the block's first byte starts a line, or goes on with the
    // blanks a line started with in the block before.
    std::uint64_t carry = 1;
    for (std::size_t p = from; p < to; p += 64) {
        BlockBits b;
        if (to - p >= 64) {
            b = BitsOf(data + p);
        } else {
            char tail[64] = {};
            std::memcpy(tail, data + p, to - p);
            b = BitsOf(tail);
        }
        lineFeeds += static_cast<std::size_t>(__builtin_popcountll(b.lineFeeds));
        const std::uint64_t starts = b.lineFeeds << 1 | carry;
        // Adding a line's start bit to its run of blanks carries it to the
        // first byte after them.
        std::uint64_t sum;
        const bool over = __builtin_add_overflow(b.blanks, starts, &sum);
        carry = (b.lineFeeds >> 63) | static_cast<std::uint64_t>(over);
        for (std::uint64_t found = sum & ~b.blanks & b.letters; found != 0; found &= found - 1)
            line(p + static_cast<std::size_t>(__builtin_ctzll(found)));
    }
    return lineFeeds;
}
#else
bool HasAvx2() {
    return false;
}
constexpr std::size_t kBlockRun = 0;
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

std::size_t FileScan::lineEnd(std::size_t from) const {
    const void* lf = ::memchr(bytes_.data() + from, '\n', bytes_.size() - from);
    return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - bytes_.data())
              : bytes_.size();
}

bool FileScan::takeHeader(std::size_t start, std::size_t first) {
    std::string_view candidate = lineAt(start, lineEnd(first));
    if (!IsProcedureHeader(candidate))
        return false;
    title_ = ProcedureTitle(candidate);
    return true;
}

void FileScan::titleBackwards(std::size_t from, std::size_t to) {
    const char* data = bytes_.data();
    EachLineStartBackwards(data, from, to, [&](std::size_t start) {
        return MayBeHeader(data + start, data + to) && takeHeader(start, start);
    });
}

void FileScan::catchUpBlocks(std::size_t to) {
#if defined(__x86_64__)
    const char* data = bytes_.data();
    const std::size_t from = seen_;
    // Only the last header counts: the others are passed over unchecked
    // once a later line might be one.
    std::size_t lastStart = std::string_view::npos, lastFirst = 0;
    const std::size_t lineFeeds = EachHeaderLetter(data, from, to, [&](std::size_t first) {
        std::string_view t(data + first, std::min<std::size_t>(9, bytes_.size() - first));
        const bool sure = t.starts_with("Sub ") || t.starts_with("Function ");
        if (!sure && !t.starts_with("Private ") && !t.starts_with("Static "))
            return;
        std::size_t start = first;
        while (start > from && data[start - 1] == ' ')
            --start;
        if (sure || IsProcedureHeader(lineAt(start, lineEnd(first))))
            lastStart = start, lastFirst = first;
    });
    lineAtSeen_ += static_cast<long>(lineFeeds);
    if (lastStart != std::string_view::npos)
        takeHeader(lastStart, lastFirst);
#else
    (void)to;
#endif
}

void FileScan::catchUp(std::size_t to) {
    if (to <= seen_)
        return;
    if (HasAvx2() && to - seen_ <= kBlockRun) {
        catchUpBlocks(to);
    } else {
        lineAtSeen_ += static_cast<long>(CountLineFeeds(bytes_.data() + seen_, bytes_.data() + to));
        titleBackwards(seen_, to);
    }
    seen_ = to;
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

        catchUp(begin);
        if (IsProcedureHeader(line))
            title_ = ProcedureTitle(line);
        seen_ = pos_;
        const long number = lineAtSeen_;
        if (end < size)
            ++lineAtSeen_;
        if (!PassesKindTest(line, searchText_, kind))
            continue;
        found.number = number;
        found.text = line;
        found.title = title_;
        return true;
    }
    return false;
}

} // namespace tk
