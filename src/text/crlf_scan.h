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

// The CR, the LF and the blank bytes among the 64 at `p`, bit k standing
// for p[k].
struct LineBreakBits {
    std::uint64_t cr = 0, lf = 0, blank = 0;
};
inline LineBreakBits LineBreaksIn64(const char* p) {
    LineBreakBits bits;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), blank = _mm_set1_epi8(' ');
    for (int k = 0; k < 4; ++k) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        bits.blank |=
            std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blank))))
            << (16 * k);
        bits.cr |= std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr))))
                   << (16 * k);
        bits.lf |= std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf))))
                   << (16 * k);
    }
#else
    for (int k = 0; k < 64; ++k) {
        bits.cr |= std::uint64_t(p[k] == '\r') << k;
        bits.lf |= std::uint64_t(p[k] == '\n') << k;
        bits.blank |= std::uint64_t(p[k] == ' ') << k;
    }
#endif
    return bits;
}

} // namespace tk
