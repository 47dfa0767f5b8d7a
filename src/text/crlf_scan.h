#pragma once
// A fast look at a whole text's line ends, for files large enough that a
// byte-by-byte loop would show.

#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tk {

// Whether every line of the text that ends ends in CR LF (no bare LF).
bool EndsAreCrLf(std::string_view text);

// The offset of the first CR or LF at or after `pos`; npos when none.
std::size_t FindLineBreak(std::string_view text, std::size_t pos);

// The bytes equal to `c` among the 64 at `p`, bit k standing for p[k].
inline std::uint64_t BytesIn64(const char* p, char c) {
#if defined(__SSE2__)
    // Written out, not looped: the compiler then shares the loads between
    // calls on the same bytes.
    const __m128i wanted = _mm_set1_epi8(c);
    auto bits = [&](int k) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        return std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted))));
    };
    return bits(0) | bits(1) << 16 | bits(2) << 32 | bits(3) << 48;
#else
    std::uint64_t bits = 0;
    for (int k = 0; k < 64; ++k)
        bits |= std::uint64_t(p[k] == c) << k;
    return bits;
#endif
}

// The bytes equal to `a` or to `b` among the 64 at `p`.
inline std::uint64_t BytesIn64(const char* p, char a, char b) {
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(a), second = _mm_set1_epi8(b);
    auto bits = [&](int k) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        __m128i either = _mm_or_si128(_mm_cmpeq_epi8(v, first), _mm_cmpeq_epi8(v, second));
        return std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(either)));
    };
    return bits(0) | bits(1) << 16 | bits(2) << 32 | bits(3) << 48;
#else
    std::uint64_t bits = 0;
    for (int k = 0; k < 64; ++k)
        bits |= std::uint64_t(p[k] == a || p[k] == b) << k;
    return bits;
#endif
}

// The CR, the LF and the blank bytes among the 64 at `p`.
struct LineBreakBits {
    std::uint64_t cr = 0, lf = 0, blank = 0;
};
inline LineBreakBits LineBreaksIn64(const char* p) {
    return {BytesIn64(p, '\r'), BytesIn64(p, '\n'), BytesIn64(p, ' ')};
}

} // namespace tk
