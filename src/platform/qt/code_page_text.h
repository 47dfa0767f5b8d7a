#pragma once
// One code page's characters as the screen shows them: a byte, or a lead
// byte and the one after it, is one character. A byte (or pair) the page
// gives no character keeps a private-use code point of its own (U+F700 plus
// the byte), so showing a text and taking it back never changes its bytes.

#include <QString>

#include <string>
#include <string_view>

namespace tk::qt {

class CodePageText {
public:
    // The table of the page, made on first use.
    static const CodePageText& Of(int page);

    int page() const { return page_; }
    // The character at bytes[i] and how many bytes it takes (1 or 2).
    char16_t Decode(std::string_view bytes, std::size_t i, std::size_t& length) const;
    // Appends the bytes of one character; "?" for one the page lacks.
    void Encode(char16_t ch, std::string& out) const;

    QString ToQt(std::string_view bytes) const;
    std::string FromQt(const QString& text) const;

private:
    explicit CodePageText(int page);
    int page_;
    bool doubleByte_;
    char16_t single_[256];
    // Two-byte characters by lead * 256 + trail; 0 where the pair is none.
    std::u16string pairs_;
    std::u16string reverse_; // code point -> bytes (0 = none), for the BMP
};

} // namespace tk::qt
