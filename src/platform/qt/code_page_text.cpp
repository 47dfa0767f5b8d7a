/*
 * Builds and serves two-way tables between the bytes of one code page and UTF-16 code units. The
 * constructor fills them through iconv and then removes ambiguous entries, so later lookups need
 * no converter. Decode and Encode read the tables for one character, and the QString conversions
 * loop over these two. Tables are cached by page number for the rest of the program.
 */
#include "platform/qt/code_page_text.h"

#include <iconv.h>

#include <map>
#include <memory>

#include "platform/code_pages.h"

namespace tk::qt {

namespace {

// Start of the 256 code points that stand for kept bytes: byte 0x81 is shown as U+F781.
constexpr char16_t kKeptByte = 0xF700;

// One character of the page through the system's converter; 0 when the
// bytes are none of its characters.
char16_t Convert(iconv_t cd, const char* bytes, std::size_t n) {
    char in[2] = {bytes[0], n > 1 ? bytes[1] : '\0'};
    char out[8];
    char* ip = in;
    char* op = out;
    std::size_t left = n, room = sizeof out;
    // Puts the converter back into its initial state, so nothing left from an earlier, perhaps
    // failed, call affects this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Accepts only input that is used up and yields exactly one UTF-16 unit. A character that
    // needs a surrogate pair gives four bytes and counts as none.
    if (iconv(cd, &ip, &left, &op, &room) == static_cast<std::size_t>(-1) || left != 0 ||
        op - out != 2)
        return 0;
    return static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                 (static_cast<unsigned char>(out[1]) << 8));
}

} // namespace

CodePageText::CodePageText(int page)
    : page_(page), doubleByte_(CodePageOf(page).doubleByte), reverse_(0x10000, u'\0') {
    iconv_t cd = iconv_open("UTF-16LE", CodePageOf(page).encoding.c_str());
    bool usable = cd != reinterpret_cast<iconv_t>(-1);
    for (int b = 0; b < 256; ++b) {
        char byte = static_cast<char>(b);
        char16_t ch = b < 0x80 ? static_cast<char16_t>(b) : 0;
        // A lead byte has no character alone. It stays 0 here and becomes a kept byte, used when
        // no valid pair follows it.
        if (b >= 0x80 && usable &&
            !(doubleByte_ && IsLeadByte(page, static_cast<unsigned char>(b))))
            ch = Convert(cd, &byte, 1);
        if (ch >= kKeptByte && ch < kKeptByte + 0x100)
            ch = 0;
        // Since 0 means "no character", byte 0 is kept as well and is shown as U+F700.
        single_[b] = ch ? ch : static_cast<char16_t>(kKeptByte + b);
        if (ch)
            reverse_[ch] = static_cast<char16_t>(b);
    }
    if (doubleByte_) {
        pairs_.assign(0x10000, u'\0');
        for (int lead = 0x81; lead < 0x100 && usable; ++lead) {
            if (!IsLeadByte(page, static_cast<unsigned char>(lead)))
                continue;
            for (int trail = 0x40; trail < 0x100; ++trail) {
                char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                char16_t ch = Convert(cd, two, 2);
                // Private-use characters of the page could pass for kept bytes.
                if (!ch || (ch >= 0xD800 && ch <= 0xDFFF) ||
                    (ch >= kKeptByte && ch < kKeptByte + 0x100))
                    continue;
                pairs_[static_cast<std::size_t>(lead) * 256 + static_cast<std::size_t>(trail)] = ch;
                // An entry already there wins, be it a single byte or an earlier pair.
                if (!reverse_[ch])
                    reverse_[ch] = static_cast<char16_t>(lead * 256 + trail);
            }
        }
    }
    if (usable)
        iconv_close(cd);
    // A character two byte sequences share would come back as the first:
    // the others are kept as bytes, so no text changes by being shown.
    for (std::size_t pair = 0; pair < pairs_.size(); ++pair)
        if (char16_t ch = pairs_[pair]; ch && reverse_[ch] != pair)
            pairs_[pair] = 0;
    // Single bytes get the same treatment, but here the last byte to claim a character holds the
    // reverse entry, because the first loop overwrites it.
    for (int b = 0x80; b < 256; ++b)
        if (char16_t ch = single_[b]; ch < kKeptByte && reverse_[ch] != b)
            single_[b] = static_cast<char16_t>(kKeptByte + b);
}

const CodePageText& CodePageText::Of(int page) {
    static std::map<int, std::unique_ptr<CodePageText>> tables;
    // Keyed by the number CodePageOf gives, so arguments that lead to the same page share one
    // table.
    auto& slot = tables[CodePageOf(page).number];
    if (!slot)
        slot.reset(new CodePageText(CodePageOf(page).number));
    return *slot;
}

// Needs i within bytes. A lead byte that ends the text or forms no known pair takes one byte, and
// the byte after it is then decoded by itself.
char16_t CodePageText::Decode(std::string_view bytes, std::size_t i, std::size_t& length) const {
    auto b = static_cast<unsigned char>(bytes[i]);
    length = 1;
    if (doubleByte_ && i + 1 < bytes.size() && IsLeadByte(page_, b)) {
        auto t = static_cast<unsigned char>(bytes[i + 1]);
        if (char16_t ch = pairs_[static_cast<std::size_t>(b * 256 + t)]) {
            length = 2;
            return ch;
        }
    }
    return single_[b];
}

void CodePageText::Encode(char16_t ch, std::string& out) const {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
        return;
    }
    if (ch >= kKeptByte && ch < kKeptByte + 0x100) {
        out += static_cast<char>(ch - kKeptByte);
        return;
    }
    char16_t bytes = reverse_[ch];
    if (!bytes) {
        out += '?';
        return;
    }
    // Values above 0xFF are pairs with the lead byte on top: 0x82A0 goes out as 0x82, then 0xA0.
    if (bytes > 0xFF)
        out += static_cast<char>(bytes >> 8);
    out += static_cast<char>(bytes & 0xFF);
}

QString CodePageText::ToQt(std::string_view bytes) const {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    // Decode sets n to 1 or 2, so the loop always advances.
    for (std::size_t i = 0, n = 0; i < bytes.size(); i += n)
        out += QChar(Decode(bytes, i, n));
    return out;
}

std::string CodePageText::FromQt(const QString& text) const {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar ch = text.at(i);
        // A surrogate pair is one character, so it becomes one "?" and not two.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += '?';
            ++i;
            continue;
        }
        Encode(ch.unicode(), out);
    }
    return out;
}

} // namespace tk::qt
