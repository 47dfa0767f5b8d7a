/*
 * Turns bytes into one quoted line of printable ASCII and back. Quote adds the surrounding quotes,
 * while Unescape expects them already cut off, as Tokenize does. Unescape knows each escape Quote
 * writes, so the text between the quotes decodes to the same bytes.
 */
#include "scenario/escape.h"

#include <cstdio>

namespace tk::scenario {

std::string Quote(std::string_view bytes) {
    std::string out = "\"";
    for (char ch : bytes) {
        // Where char is signed, bytes from 0x80 up are negative, and %02X would print more than
        // two digits for them.
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (c >= 0x20 && c < 0x7F) {
                out += ch;
            } else {
                char buf[5];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            }
        }
    }
    out += "\"";
    return out;
}

static int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// After a false return `bytes` still holds what was decoded before the bad escape.
bool Unescape(std::string_view text, std::string& bytes) {
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            bytes += c;
            continue;
        }
        if (++i >= text.size())
            return false;
        switch (text[i]) {
        case 'r':
            bytes += '\r';
            break;
        case 'n':
            bytes += '\n';
            break;
        case 't':
            bytes += '\t';
            break;
        case '"':
            bytes += '"';
            break;
        case '\\':
            bytes += '\\';
            break;
        case 'x': {
            // Here i stands on the x, and both digits must follow: in \x41 they give 4 * 16 + 1 =
            // 65, the letter A.
            if (i + 2 >= text.size())
                return false;
            int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            bytes += static_cast<char>(hi * 16 + lo);
            // Leaves i on the second digit; the loop's own ++i steps past it.
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

} // namespace tk::scenario
