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
    std::size_t lineFeeds = 0, lookedAt = 0;
    lastHeader(bytes_.size(), lineFeeds, lookedAt);
    return title_;
}

// A line ends at LF; a CR before it belongs to the line end.
std::string_view FileScan::lineAt(std::size_t begin, std::size_t end) const {
    if (end > begin && end < bytes_.size() && bytes_[end - 1] == '\r')
        --end;
    return bytes_.substr(begin, end - begin);
}

std::size_t FileScan::lineEnd(std::size_t from) const {
    const void* lf = ::memchr(bytes_.data() + from, '\n', bytes_.size() - from);
    return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - bytes_.data())
              : bytes_.size();
}

namespace {

// Whether a line whose first byte after blanks is at `p` may be a header.
inline bool MayBeHeader(const char* p, const char* end) {
    std::string_view t(p, std::min<std::size_t>(9, static_cast<std::size_t>(end - p)));
    return t.starts_with("Sub ") || t.starts_with("Function ") || t.starts_with("Private ") ||
           t.starts_with("Static ");
}

// The first two letters of a header's first word (Sub, Function, Private,
// Static), tested before any call: most lines that start with S, F or P
// are no header.
inline bool MayStartHeader(const char* p, const char* end) {
    if (end - p < 2)
        return false;
    switch (p[0]) {
    case 'S':
        return p[1] == 'u' || p[1] == 't';
    case 'F':
        return p[1] == 'u';
    case 'P':
        return p[1] == 'r';
    default:
        return false;
    }
}

#if defined(__x86_64__)
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return has;
}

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

// Looks through the lines that start in [from, to), the last first, 64
// bytes at a time, for one that `header(start, first)` takes (`first` is
// the line's first byte after blanks, one of a header's letters); returns
// true when one was taken. `from` is a line start. `lookedAt` gets the
// start of the last block looked at, `lineFeeds` the line feeds of
// [lookedAt, to).
template <class Header>
__attribute__((target("avx2,popcnt"))) bool
LastHeaderInBlocks(const char* data, std::size_t from, std::size_t to, Header header,
                   std::size_t& lookedAt, std::size_t& lineFeeds) {
    // The first byte that is no blank at or after q: the blocks are looked
    // at from the last, so the one above a block gives it.
    std::size_t aboveFirst = to;
    for (std::size_t q = to; q > from;) {
        const std::size_t b = q - from >= 64 ? q - 64 : from;
        const std::size_t length = q - b;
        BlockBits bits;
        if (length == 64) {
            bits = BitsOf(data + b);
        } else {
            char tail[64] = {};
            std::memcpy(tail, data + b, length);
            bits = BitsOf(tail);
        }
        const std::uint64_t inBlock =
            length == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << length) - 1;
        lookedAt = b;
        lineFeeds += static_cast<std::size_t>(__builtin_popcountll(bits.lineFeeds));
        const std::uint64_t starts =
            ((bits.lineFeeds << 1) & inBlock) | (b == from || data[b - 1] == '\n' ? 1u : 0u);
        // Adding a line's start bit to its run of blanks carries it to the
        // first byte after them.
        std::uint64_t sum;
        const bool over = __builtin_add_overflow(bits.blanks, starts, &sum);
        const std::uint64_t firsts = sum & ~bits.blanks;
        // The block's last line may run on in blanks past the block's end.
        if (over || (firsts & ~inBlock) != 0) {
            const std::size_t start = b + 63 - static_cast<std::size_t>(__builtin_clzll(starts));
            if (header(start, aboveFirst))
                return true;
        }
        for (std::uint64_t found = firsts & bits.letters & inBlock; found != 0;) {
            const unsigned bit = 63u - static_cast<unsigned>(__builtin_clzll(found));
            found &= ~(std::uint64_t{1} << bit);
            // Its line starts in this block: the last start at or before it.
            const std::uint64_t before = starts & ((std::uint64_t{2} << bit) - 1);
            const std::size_t start = b + 63 - static_cast<std::size_t>(__builtin_clzll(before));
            if (header(start, b + bit))
                return true;
        }
        if (const std::uint64_t other = ~bits.blanks & inBlock; other != 0)
            aboveFirst = b + static_cast<std::size_t>(__builtin_ctzll(other));
        q = b;
    }
    return false;
}
#endif

} // namespace

bool FileScan::takeHeader(std::size_t start, std::size_t first) {
    if (!MayBeHeader(bytes_.data() + first, bytes_.data() + bytes_.size()))
        return false;
    std::string_view candidate = lineAt(start, lineEnd(first));
    if (!IsProcedureHeader(candidate))
        return false;
    title_ = ProcedureTitle(candidate);
    return true;
}

bool FileScan::lastHeader(std::size_t to, std::size_t& lineFeeds, std::size_t& lookedAt) {
    const std::size_t from = seen_;
    const char* data = bytes_.data();
#if defined(__x86_64__)
    if (HasAvx2()) {
        const bool taken = LastHeaderInBlocks(
            data, from, to,
            [this, data, size = bytes_.size()](std::size_t start, std::size_t first) {
                return MayStartHeader(data + first, data + size) && takeHeader(start, first);
            },
            lookedAt, lineFeeds);
        if (!taken)
            lookedAt = from;
        return taken;
    }
#endif
    // A line at a time, back from the last.
    for (std::size_t p = to; p > from;) {
        std::size_t start = p - 1;
        while (start > from && data[start - 1] != '\n')
            --start;
        lineFeeds += data[p - 1] == '\n';
        std::size_t first = start;
        while (first < p && data[first] == ' ')
            ++first;
        p = start;
        if (takeHeader(start, first)) {
            lookedAt = start;
            return true;
        }
    }
    lookedAt = from;
    return false;
}

void FileScan::catchUp(std::size_t to) {
    if (to <= seen_)
        return;
    std::size_t lineFeeds = 0, lookedAt = 0;
    lastHeader(to, lineFeeds, lookedAt);
    lineAtSeen_ += static_cast<long>(
        lineFeeds + CountLineFeeds(bytes_.data() + seen_, bytes_.data() + lookedAt));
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
