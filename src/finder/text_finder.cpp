#include "finder/text_finder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "text/strings.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tk {

namespace {

// Upper-case spelling of every byte, made once.
const std::array<unsigned char, 256>& FoldTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[c] = static_cast<unsigned char>(UpperChar(static_cast<char>(c)));
        return t;
    }();
    return table;
}

// How often each case-folded byte occurs in Basic source, in 1/10,000 (as
// counted over a body of real projects); an unlisted byte is rarer still.
struct ByteCount {
    char byte;
    unsigned short count;
};
constexpr ByteCount kFrequencies[] = {
    {' ', 3280}, {'E', 615},  {'T', 436},  {'A', 394}, {'I', 374}, {'N', 351}, {'S', 306},
    {'R', 305},  {'\r', 295}, {'\n', 295}, {'O', 292}, {'L', 247}, {'C', 227}, {'D', 198},
    {'M', 165},  {'H', 154},  {'F', 152},  {'B', 138}, {'P', 136}, {'U', 132}, {'G', 124},
    {'=', 120},  {'.', 108},  {'V', 101},  {'(', 90},  {')', 90},  {'X', 87},  {'0', 82},
    {',', 62},   {'1', 55},   {'Y', 55},   {'"', 48},  {'W', 47},  {'_', 43},  {'*', 39},
    {'2', 34},   {'\'', 32},  {'K', 27},   {'-', 26},  {'5', 23},  {'&', 21},  {'3', 21},
    {'4', 17},   {'+', 16},   {'8', 16},   {'6', 13},  {'Z', 12},  {'7', 10},  {'/', 9},
    {'9', 8},    {':', 6},    {'>', 4},    {'<', 4},   {'J', 4},   {'#', 2},   {'Q', 2},
    {';', 2},    {'{', 2},    {'}', 2}};

// A byte under this is absent from most blocks of 128 bytes, so testing it
// alone first skips them at half the cost.
constexpr unsigned kRare = 40;

unsigned Frequency(unsigned char c) {
    for (const ByteCount& f : kFrequencies)
        if (static_cast<unsigned char>(f.byte) == c)
            return f.count;
    return 0;
}

bool HasAvx2() {
#if defined(__x86_64__)
    // The processor is asked at run time, since only ScanAvx2 is compiled for AVX2.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

} // namespace

TextFinder::TextFinder(std::string_view needle) : needle_(needle) {
    const auto& fold = FoldTable();
    for (char& c : needle_)
        c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
    if (needle_.empty())
        return;

    // The other spelling of a folded byte: the byte whose upper case it is.
    auto otherCase = [&](unsigned char up) {
        unsigned char low = static_cast<unsigned char>(LowerChar(static_cast<char>(up)));
        return fold[low] == up ? low : up;
    };
    // The pair of positions whose bytes are least likely to sit there
    // together by chance: the product of their frequencies, three times
    // over for neighbours, since letters next to each other in a word go
    // together ("nd" of End is far more common than "e_d").
    const std::size_t n = needle_.size();
    const std::size_t window = std::min<std::size_t>(n, 256);
    std::vector<std::uint64_t> often(window);
    for (std::size_t i = 0; i < window; ++i)
        often[i] = Frequency(static_cast<unsigned char>(needle_[i])) + 1;
    pos1_ = pos2_ = 0;
    std::uint64_t best = UINT64_MAX;
    for (std::size_t i = 0; i < window; ++i)
        for (std::size_t j = i + 1; j < window; ++j) {
            const std::uint64_t cost = often[i] * often[j] * (j == i + 1 ? 3 : 1);
            if (cost < best) {
                best = cost;
                pos1_ = i;
                pos2_ = j;
            }
        }
    rareSecond_ = often[pos2_] < often[pos1_];
    rareFirst_ = std::min(often[pos1_], often[pos2_]) <= kRare;
    a1_ = static_cast<unsigned char>(needle_[pos1_]);
    b1_ = otherCase(a1_);
    a2_ = static_cast<unsigned char>(needle_[pos2_]);
    b2_ = otherCase(a2_);
    oneBit_ = __builtin_popcount(a1_ ^ b1_) <= 1 && __builtin_popcount(a2_ ^ b2_) <= 1;
}

bool TextFinder::matchesAt(const char* p) const {
    const auto& fold = FoldTable();
    for (std::size_t i = 0; i < needle_.size(); ++i)
        if (fold[static_cast<unsigned char>(p[i])] != static_cast<unsigned char>(needle_[i]))
            return false;
    return true;
}

#if defined(__x86_64__)
namespace {

// Where a vector scan ended: at a verified hit or knowing there is none
// (`done`), or at the offset where the plain loop takes over.
struct ScanStop {
    std::size_t pos;
    bool done;
};

struct ScanPlan {
    const char* hay;
    std::size_t size, from, needleSize, pos1, pos2;
    unsigned char a1, b1, a2, b2;
    bool rareSecond; // the byte at pos2 is the rarer
};

// Candidates are offsets where both chosen bytes sit in their places; each
// is then compared in full. Where the two spellings of a byte differ in one
// bit (the letters of ASCII and most of the others) one test takes both:
// the byte with that bit set equals the spelling with it set.
template <bool OneBit>
__attribute__((target("avx2"), always_inline)) inline __m256i Either(__m256i h, __m256i a,
                                                                     __m256i b) {
    if constexpr (OneBit)
        return _mm256_cmpeq_epi8(_mm256_or_si256(h, b), a);
    else
        return _mm256_or_si256(_mm256_cmpeq_epi8(h, a), _mm256_cmpeq_epi8(h, b));
}

__attribute__((target("avx2"), always_inline)) inline __m256i Load(const char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The offsets of [p, p + 32) where both chosen bytes sit in their places,
// as a vector of 0xFF bytes.
template <bool OneBit>
__attribute__((target("avx2"), always_inline)) inline __m256i
Both(const char* p, std::size_t pos1, std::size_t pos2, __m256i a1, __m256i b1, __m256i a2,
     __m256i b2) {
    return _mm256_and_si256(Either<OneBit>(Load(p + pos1), a1, b1),
                            Either<OneBit>(Load(p + pos2), a2, b2));
}

__attribute__((target("avx2"), always_inline)) inline std::uint64_t Mask64(__m256i lo, __m256i hi) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(lo)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(hi))) << 32;
}

// The hot loops make no calls, so the vectors they test against stay in
// registers: `verify` is inlined.
template <bool OneBit, bool RareFirst, class Verify>
__attribute__((target("avx2"))) ScanStop ScanAvx2(const ScanPlan& s, const Verify& verify) {
    const __m256i va1 = _mm256_set1_epi8(static_cast<char>(OneBit ? s.a1 | s.b1 : s.a1)),
                  vb1 = _mm256_set1_epi8(static_cast<char>(OneBit ? s.a1 ^ s.b1 : s.b1));
    const __m256i va2 = _mm256_set1_epi8(static_cast<char>(OneBit ? s.a2 | s.b2 : s.a2)),
                  vb2 = _mm256_set1_epi8(static_cast<char>(OneBit ? s.a2 ^ s.b2 : s.b2));
    const char* const hay = s.hay;
    const std::size_t size = s.size, pos1 = s.pos1, pos2 = s.pos2;
    const std::size_t lastStart = size - s.needleSize;
    std::size_t p = s.from;
    ScanStop stop{};
    // Verifies the candidates of `mask` (bit i for offset base + i) in
    // order; true once one settles the search.
    auto settle = [&](std::size_t base, std::uint64_t mask) {
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t at = base + static_cast<std::size_t>(__builtin_ctzll(mask));
            if (at > lastStart) {
                stop = {std::string_view::npos, true};
                return true;
            }
            if (verify(hay + at)) {
                stop = {at, true};
                return true;
            }
        }
        return false;
    };
    if constexpr (RareFirst) {
        // 128 offsets a turn with the rarer byte alone; only a turn where
        // it occurs tests both.
        const std::size_t rarePos = s.rareSecond ? pos2 : pos1;
        const __m256i ra = s.rareSecond ? va2 : va1, rb = s.rareSecond ? vb2 : vb1;
        while (p + pos2 + 128 <= size && p <= lastStart) {
            const char* r = hay + p + rarePos;
            const __m256i any =
                _mm256_or_si256(_mm256_or_si256(Either<OneBit>(Load(r), ra, rb),
                                                Either<OneBit>(Load(r + 32), ra, rb)),
                                _mm256_or_si256(Either<OneBit>(Load(r + 64), ra, rb),
                                                Either<OneBit>(Load(r + 96), ra, rb)));
            if (!_mm256_testz_si256(any, any)) {
                for (std::size_t half = p; half < p + 128; half += 64) {
                    const char* h = hay + half;
                    const std::uint64_t mask =
                        Mask64(Both<OneBit>(h, pos1, pos2, va1, vb1, va2, vb2),
                               Both<OneBit>(h + 32, pos1, pos2, va1, vb1, va2, vb2));
                    if (settle(half, mask))
                        return stop;
                }
            }
            p += 128;
        }
    }
    // 64 offsets a turn, the candidates' bits taken only where there are any.
    while (p + pos2 + 64 <= size && p <= lastStart) {
        const char* h = hay + p;
        const __m256i lo = Both<OneBit>(h, pos1, pos2, va1, vb1, va2, vb2);
        const __m256i hi = Both<OneBit>(h + 32, pos1, pos2, va1, vb1, va2, vb2);
        const __m256i any = _mm256_or_si256(lo, hi);
        if (!_mm256_testz_si256(any, any) && settle(p, Mask64(lo, hi)))
            return stop;
        p += 64;
    }
    if (p + pos2 + 32 <= size && p <= lastStart) {
        const std::uint64_t mask = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(Both<OneBit>(hay + p, pos1, pos2, va1, vb1, va2, vb2)));
        if (settle(p, mask))
            return stop;
        p += 32;
    }
    return {p, false};
}

// Works as ScanAvx2 does, 16 offsets at a time; SSE2 belongs to every x86-64 processor, so no
// check is needed.
template <class Verify> ScanStop ScanSse2(const ScanPlan& s, const Verify& verify) {
    const __m128i va1 = _mm_set1_epi8(static_cast<char>(s.a1)),
                  vb1 = _mm_set1_epi8(static_cast<char>(s.b1));
    const __m128i va2 = _mm_set1_epi8(static_cast<char>(s.a2)),
                  vb2 = _mm_set1_epi8(static_cast<char>(s.b2));
    const std::size_t lastStart = s.size - s.needleSize;
    std::size_t p = s.from;
    while (p + s.pos2 + 16 <= s.size && p <= lastStart) {
        __m128i h1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.hay + p + s.pos1));
        __m128i h2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.hay + p + s.pos2));
        __m128i m1 = _mm_or_si128(_mm_cmpeq_epi8(h1, va1), _mm_cmpeq_epi8(h1, vb1));
        __m128i m2 = _mm_or_si128(_mm_cmpeq_epi8(h2, va2), _mm_cmpeq_epi8(h2, vb2));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(m1, m2)));
        while (mask != 0) {
            std::size_t at = p + static_cast<std::size_t>(__builtin_ctz(mask));
            if (at > lastStart)
                return {std::string_view::npos, true};
            if (verify(s.hay + at))
                return {at, true};
            mask &= mask - 1;
        }
        p += 16;
    }
    return {p, false};
}

} // namespace
#endif

std::size_t TextFinder::Find(std::string_view haystack, std::size_t from) const {
    const std::size_t n = needle_.size();
    if (from > haystack.size())
        return std::string_view::npos;
    if (n == 0)
        return from;
    if (haystack.size() - from < n)
        return std::string_view::npos;
    const char* hay = haystack.data();
    std::size_t p = from;
#if defined(__x86_64__)
    const ScanPlan plan{hay, haystack.size(), from, n, pos1_, pos2_, a1_, b1_, a2_,
                        b2_, rareSecond_};
    const unsigned char* const fold = FoldTable().data();
    const char* const needle = needle_.data();
    auto verify = [fold, needle, n](const char* at) {
        for (std::size_t i = 0; i < n; ++i)
            if (fold[static_cast<unsigned char>(at[i])] != static_cast<unsigned char>(needle[i]))
                return false;
        return true;
    };
    ScanStop stop;
    if (!HasAvx2())
        stop = ScanSse2(plan, verify);
    else if (rareFirst_)
        stop = oneBit_ ? ScanAvx2<true, true>(plan, verify) : ScanAvx2<false, true>(plan, verify);
    else
        stop = oneBit_ ? ScanAvx2<true, false>(plan, verify) : ScanAvx2<false, false>(plan, verify);
    if (stop.done)
        return stop.pos;
    p = stop.pos;
#endif
    for (; p + n <= haystack.size(); ++p) {
        unsigned char c = static_cast<unsigned char>(hay[p + pos1_]);
        if ((c == a1_ || c == b1_) && matchesAt(hay + p))
            return p;
    }
    return std::string_view::npos;
}

#if defined(__x86_64__)
namespace {

// Counts whole 32-byte blocks; returns where it stopped.
__attribute__((target("avx2"))) const char* CountLineFeedsAvx2(const char* p, const char* end,
                                                               std::size_t& count) {
    const __m256i lf = _mm256_set1_epi8('\n');
    // Four counters, so the adds of one block need not wait for the last's.
    while (end - p >= 128) {
        __m256i acc0 = _mm256_setzero_si256(), acc1 = acc0, acc2 = acc0, acc3 = acc0;
        int blocks = 0;
        while (end - p >= 128 && blocks < 255) {
            acc0 = _mm256_sub_epi8(acc0, _mm256_cmpeq_epi8(Load(p), lf));
            acc1 = _mm256_sub_epi8(acc1, _mm256_cmpeq_epi8(Load(p + 32), lf));
            acc2 = _mm256_sub_epi8(acc2, _mm256_cmpeq_epi8(Load(p + 64), lf));
            acc3 = _mm256_sub_epi8(acc3, _mm256_cmpeq_epi8(Load(p + 96), lf));
            p += 128;
            ++blocks;
        }
        const __m256i zero = _mm256_setzero_si256();
        const __m256i sums = _mm256_add_epi64(
            _mm256_add_epi64(_mm256_sad_epu8(acc0, zero), _mm256_sad_epu8(acc1, zero)),
            _mm256_add_epi64(_mm256_sad_epu8(acc2, zero), _mm256_sad_epu8(acc3, zero)));
        count += static_cast<std::size_t>(_mm256_extract_epi64(sums, 0)) +
                 static_cast<std::size_t>(_mm256_extract_epi64(sums, 1)) +
                 static_cast<std::size_t>(_mm256_extract_epi64(sums, 2)) +
                 static_cast<std::size_t>(_mm256_extract_epi64(sums, 3));
    }
    while (end - p >= 32) {
        // Up to 255 blocks before the byte counters could overflow.
        __m256i acc = _mm256_setzero_si256();
        int blocks = 0;
        while (end - p >= 32 && blocks < 255) {
            __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            acc = _mm256_sub_epi8(acc, _mm256_cmpeq_epi8(v, lf));
            p += 32;
            ++blocks;
        }
        __m256i sums = _mm256_sad_epu8(acc, _mm256_setzero_si256());
        count += static_cast<std::size_t>(_mm256_extract_epi64(sums, 0)) +
                 static_cast<std::size_t>(_mm256_extract_epi64(sums, 1)) +
                 static_cast<std::size_t>(_mm256_extract_epi64(sums, 2)) +
                 static_cast<std::size_t>(_mm256_extract_epi64(sums, 3));
    }
    return p;
}

} // namespace
#endif

std::size_t CountLineFeeds(const char* begin, const char* end) {
    std::size_t count = 0;
    const char* p = begin;
#if defined(__x86_64__)
    if (HasAvx2())
        p = CountLineFeedsAvx2(p, end, count);
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        // Up to 255 blocks before the byte counters could overflow.
        __m128i acc = _mm_setzero_si128();
        int blocks = 0;
        while (end - p >= 16 && blocks < 255) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(v, lf));
            p += 16;
            ++blocks;
        }
        __m128i sums = _mm_sad_epu8(acc, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; p < end; ++p)
        count += *p == '\n';
    return count;
}

} // namespace tk
