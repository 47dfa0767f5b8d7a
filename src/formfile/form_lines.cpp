#include "formfile/form_lines.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tk {

// Most lines of a form are short, so sixteen (or eight) bytes are tested
// at a time in place rather than through a call.
const char* FindLineFeed(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i lfs = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (int hits = _mm_movemask_epi8(_mm_cmpeq_epi8(here, lfs)))
            return p + std::countr_zero(static_cast<unsigned>(hits));
        p += 16;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
        constexpr std::uint64_t kLfs = 0x0A0A0A0A0A0A0A0AULL;
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            std::uint64_t x = word ^ kLfs;
            // The high bit of each byte that is zero, exactly.
            std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
            if (zero)
                return p + std::countr_zero(zero) / 8;
            p += 8;
        }
    }
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    return lf ? static_cast<const char*>(lf) : end;
}

std::string_view FormLineReader::Read() {
    if (AtEnd())
        throw FormFileError(role_, err::InputPastEndOfFile);
    const char* data = bytes_.data();
    const char* start = data + pos_;
    const char* stop = data + bytes_.size();
    // A line ends at LF or CR LF; a CR anywhere else is part of the line.
    const char* lf = FindLineFeed(start, stop);
    const char* end = lf;
    if (lf != stop) {
        pos_ = static_cast<std::size_t>(lf - data) + 1;
        if (end > start && end[-1] == '\r')
            --end;
    } else {
        pos_ = bytes_.size();
    }
    return std::string_view(start, static_cast<std::size_t>(end - start));
}

void FormTextWriter::WriteLines(std::string_view lines, bool crlf) {
    if (crlf) {
        WriteSource(lines);
        return;
    }
    FormLineReader in(lines, FormRole::Source);
    while (!in.AtEnd())
        Write(in.Read());
}

} // namespace tk
