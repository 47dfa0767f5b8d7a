/*
 * Converts text between a project's code page and UTF-8, and columns between bytes and UTF-16
 * units. UTF-8 input is read through NextUtf8, which reports a length of at least one byte even
 * for malformed input, so the loops that add it always advance. For the single-byte pages a column
 * needs no decoding, as one byte is one unit. The only shared data is the constant table for
 * 0x80-0x9F, indexed to decode and searched to encode.
 */
#include "lsp/code_page.h"

#include "text/strings.h"

namespace tk::lsp {

namespace {

// 0x80-0x9F of Windows-1252. The five holes keep their C1 code points, so
// a file holding them goes to the client and back unchanged.
constexpr char16_t kHigh1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The lead byte tells the sequence length and each later byte carries six bits. U+20AC takes the
// three-byte branch: 0x20AC >> 12 is 2, giving E2, and the remaining bits give 82 and AC.
void PutUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// One UTF-8 character at `pos`: its code point and its length in bytes.
// A malformed sequence is one byte decoding to U+FFFD.
char32_t NextUtf8(std::string_view s, std::size_t pos, std::size_t& length) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte(pos);
    // Set before any check, so every early return below reports a single byte; only a fully
    // checked sequence gets its whole length at the end.
    length = 1;
    if (c < 0x80)
        return c;
    std::size_t need;
    char32_t u;
    // C0 and C1 could only begin overlong forms and leads from F5 would pass U+10FFFF, so they end
    // up as malformed, like a stray continuation byte.
    if (c >= 0xC2 && c < 0xE0) {
        need = 1;
        u = c & 0x1F;
    } else if (c >= 0xE0 && c < 0xF0) {
        need = 2;
        u = c & 0x0F;
    } else if (c >= 0xF0 && c < 0xF5) {
        need = 3;
        u = c & 0x07;
    } else {
        return 0xFFFD;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        // The bounds test comes first, so a sequence cut off by the end of the text counts as
        // malformed and is not read past.
        if (pos + i >= s.size() || (byte(pos + i) & 0xC0) != 0x80)
            return 0xFFFD;
        u = (u << 6) | (byte(pos + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed.
    if ((need == 2 && u < 0x800) || (need == 3 && (u < 0x10000 || u > 0x10FFFF)) ||
        (u >= 0xD800 && u < 0xE000))
        return 0xFFFD;
    length = need + 1;
    return u;
}

char32_t Decode1252(unsigned char c) {
    // Outside 0x80-0x9F a Windows-1252 byte equals its code point.
    return c >= 0x80 && c < 0xA0 ? kHigh1252[c - 0x80] : c;
}

} // namespace

std::optional<CodePage> CodePageByName(std::string_view name) {
    std::string n = UCase(name);
    if (n == "1252" || n == "WINDOWS-1252" || n == "CP1252")
        return CodePage::Windows1252;
    if (n == "LATIN1" || n == "ISO-8859-1" || n == "28591")
        return CodePage::Latin1;
    if (n == "65001" || n == "UTF-8" || n == "UTF8")
        return CodePage::Utf8;
    return std::nullopt;
}

std::string ToUtf8(std::string_view bytes, CodePage page) {
    std::string out;
    // Only a starting guess: a byte from 0x80 up takes two or three bytes as UTF-8, and the string
    // grows when needed.
    out.reserve(bytes.size() + bytes.size() / 8);
    if (page == CodePage::Utf8) {
        for (std::size_t i = 0; i < bytes.size();) {
            std::size_t length;
            char32_t u = NextUtf8(bytes, i, length);
            // A genuine U+FFFD in the text is three bytes long, so length 1 singles out a
            // malformed byte. Well-formed sequences are copied as they are.
            if (u == 0xFFFD && length == 1 && static_cast<unsigned char>(bytes[i]) >= 0x80)
                PutUtf8(out, 0xFFFD);
            else
                out.append(bytes.substr(i, length));
            i += length;
        }
        return out;
    }
    for (unsigned char c : bytes)
        PutUtf8(out, page == CodePage::Windows1252 ? Decode1252(c) : c);
    return out;
}

std::string FromUtf8(std::string_view utf8, CodePage page) {
    if (page == CodePage::Utf8)
        return ToUtf8(utf8, page); // only repairs malformed sequences
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length;
        char32_t u = NextUtf8(utf8, i, length);
        i += length;
        // Code points equal to their byte: ASCII, the whole of Latin1, and 0xA0-0xFF in
        // Windows-1252. For 0x80-0x9F that page needs the table search below.
        if (u < 0x80 || (u < 0x100 && (page == CodePage::Latin1 || u >= 0xA0))) {
            out += static_cast<char>(u);
            continue;
        }
        // Stays when the table has no match, also for U+FFFD from malformed input. U+2019 is entry
        // 18 and becomes 0x92.
        char byte = '?';
        if (page == CodePage::Windows1252)
            for (int k = 0; k < 32; ++k)
                if (kHigh1252[k] == u)
                    byte = static_cast<char>(0x80 + k);
        if (page == CodePage::Latin1 && u < 0x100)
            byte = static_cast<char>(u);
        out += byte;
    }
    return out;
}

std::size_t Utf16Units(std::string_view line, std::size_t byteCount, CodePage page) {
    if (byteCount > line.size())
        byteCount = line.size();
    if (page != CodePage::Utf8)
        return byteCount;
    std::size_t units = 0;
    for (std::size_t i = 0; i < byteCount;) {
        std::size_t length;
        char32_t u = NextUtf8(line, i, length);
        // byteCount ends inside this character, which is then not counted: 2 bytes into a leading
        // three-byte character gives 0 units.
        if (i + length > byteCount)
            break;
        units += u >= 0x10000 ? 2 : 1;
        i += length;
    }
    return units;
}

std::size_t ByteOffsetOfUnits(std::string_view line, std::size_t units, CodePage page) {
    if (page != CodePage::Utf8)
        return units < line.size() ? units : line.size();
    std::size_t i = 0, seen = 0;
    while (i < line.size()) {
        std::size_t length;
        char32_t u = NextUtf8(line, i, length);
        std::size_t width = u >= 0x10000 ? 2 : 1;
        // A character is passed only if it fits whole. With units 1 and a leading character beyond
        // U+FFFF, width is 2 and the result is 0.
        if (seen + width > units)
            break;
        seen += width;
        i += length;
    }
    return i;
}

} // namespace tk::lsp
