/*
 * Converts text between the run time's bytes and Qt's strings, and maps caret positions between
 * the two. The routines share the current code page: 1252 goes through a small table here, any
 * other page through CodePageText. Positions fit only a text converted under the same page,
 * because the mapping steps through the bytes as ToEditorText does, counting one per line break or
 * character. Paths take a route of their own.
 */
#include "platform/qt/windows1252.h"

#include <QFile>

#include "platform/qt/code_page_text.h"

namespace tk::qt {

namespace {

int shownPage = 1252; // the run time's code page, as the views last saw it

// The bytes one character takes at bytes[i] in the shown page.
std::size_t CharLength(std::string_view bytes, std::size_t i) {
    if (shownPage == 1252)
        return 1;
    // Decode reports through n how many bytes it took; the character itself is not needed here.
    std::size_t n = 1;
    CodePageText::Of(shownPage).Decode(bytes, i, n);
    return n;
}

// 0x80..0x9F; the unassigned bytes keep their C1 code point.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98
};

} // namespace

char16_t Windows1252ToUnicode(unsigned char byte) {
    // Only this block differs from Unicode: 0x80 gives kHigh[0], U+20AC, while 0x41 stays U+0041.
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return byte;
}

int UnicodeToWindows1252(char16_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    // Code points 0x80 to 0x9F are looked up too: U+0081 is in the table and gives 0x81, but
    // U+0080 is not and gives -1.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == ch)
            return 0x80 + i;
    return -1;
}

void SetShownCodePage(int page) {
    shownPage = page;
}

int ShownCodePage() {
    return shownPage;
}

QString FromWindows1252(std::string_view bytes) {
    if (shownPage != 1252)
        return CodePageText::Of(shownPage).ToQt(bytes);
    QString out;
    // One byte makes one QChar, so this size is exact and the unchecked writes through p stay
    // inside.
    out.resize(static_cast<qsizetype>(bytes.size()));
    QChar* p = out.data();
    for (char c : bytes)
        *p++ = QChar(Windows1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string ToWindows1252(const QString& text) {
    if (shownPage != 1252)
        return CodePageText::Of(shownPage).FromQt(text);
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar ch = text.at(i);
        // Skipping the low half keeps a pair to one "?"; a lone surrogate falls through and gets
        // its own.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += '?';
            ++i;
            continue;
        }
        int b = UnicodeToWindows1252(ch.unicode());
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

QString ToEditorText(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    const CodePageText* page = shownPage == 1252 ? nullptr : &CodePageText::Of(shownPage);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        // Line breaks are taken before decoding, so the four bytes of "a\r\nb" become three
        // characters.
        if (c == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            out += QChar('\n');
        } else if (page) {
            std::size_t n = 1;
            out += QChar(page->Decode(bytes, i, n));
            // The loop adds the last step itself.
            i += n - 1;
        } else {
            out += QChar(Windows1252ToUnicode(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

std::string FromEditorText(const QString& text) {
    // Expects bare "\n" breaks, as ToEditorText leaves them. A lone CR therefore comes back as CR
    // LF after a round trip.
    std::string out = ToWindows1252(text);
    std::string crlf;
    crlf.reserve(out.size() + out.size() / 16);
    for (char c : out) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

int EditorPosFromTextPos(std::string_view bytes, int pos) {
    int editor = 0;
    // A negative position counts as 0, one past the end as the end.
    std::size_t end = pos < 0 ? 0 : std::min(bytes.size(), static_cast<std::size_t>(pos));
    for (std::size_t i = 0; i < end; ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            // A position between CR and LF stands at the line break.
            if (i + 1 == end)
                return editor;
            ++i;
        } else {
            // Inside a two-byte character stands before it.
            std::size_t n = CharLength(bytes, i);
            if (i + n > end)
                return editor;
            i += n - 1;
        }
        ++editor;
    }
    return editor;
}

int TextPosFromEditorPos(std::string_view bytes, int editorPos) {
    std::size_t i = 0;
    // The reverse walk: in "ab\r\ncd" editor position 3 gives byte 4. Positions past the end stop
    // at the last byte, negative ones give 0.
    for (int e = 0; e < editorPos && i < bytes.size(); ++e) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        else
            i += CharLength(bytes, i) - 1;
        ++i;
    }
    return static_cast<int>(i);
}

QString PathToQt(const std::string& path) {
    // File names use Qt's file name encoding, whatever code page is shown.
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathFromQt(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace tk::qt
