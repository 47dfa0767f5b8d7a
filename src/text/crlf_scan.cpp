/*
 * Scans text for line ends in blocks, with the bytes left over taken singly. EndsAreCrLf compares
 * each block with the block one byte earlier, so that a LF and the byte before it line up;
 * FindLineBreak stops at the first CR or LF.
 */
#include "text/crlf_scan.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tk {

bool EndsAreCrLf(std::string_view text) {
    if (text.empty())
        return true;
    if (text[0] == '\n')
        return false;
    // Eight bytes at a time: a word with the high bit set in each byte that
    // is zero, exactly (no false alarms from neighbouring bytes).
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    // Adding 7F to the low seven bits cannot carry into the next byte. A byte 00 gives 7F and
    // comes out as 80; 01 gives 80, and 80 keeps its high bit through the | x, so both come out as
    // 00.
    auto zeroBytes = [](std::uint64_t x) { return ~(((x & kLow7) + kLow7) | x | kLow7); };
    const char* p = text.data();
    // Starting at 1 lets every step read the byte at i - 1; the first byte was checked above.
    std::size_t i = 1;
#if defined(__SSE2__)
    // Sixteen bytes at a time where the processor has the instructions.
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    for (; i + 16 <= text.size(); i += 16) {
        __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
        __m128i bare = _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(here, lf));
        if (_mm_movemask_epi8(bare))
            return false;
    }
#endif
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t here, before;
        std::memcpy(&here, p + i, 8);
        std::memcpy(&before, p + i - 1, 8);
        if (zeroBytes(here ^ ('\n' * kOnes)) & ~zeroBytes(before ^ ('\r' * kOnes)))
            return false;
    }
    for (; i < text.size(); ++i)
        if (p[i] == '\n' && p[i - 1] != '\r')
            return false;
    return true;
}

std::size_t FindLineBreak(std::string_view text, std::size_t pos) {
    const char* p = text.data();
    const std::size_t size = text.size();
    std::size_t i = pos;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    for (; i + 16 <= size; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
        // Bit k stands for byte i + k, so the lowest set bit is the earliest break.
        if (mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    for (; i < size; ++i)
        if (p[i] == '\n' || p[i] == '\r')
            return i;
    return std::string_view::npos;
}

} // namespace tk
