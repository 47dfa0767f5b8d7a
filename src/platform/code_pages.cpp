#include "platform/code_pages.h"

namespace tk {

const std::vector<CodePage>& CodePages() {
    static const std::vector<CodePage> pages = {
        {1252, "Western (Windows-1252)", "CP1252", false},
        {1250, "Central European (Windows-1250)", "CP1250", false},
        {1251, "Cyrillic (Windows-1251)", "CP1251", false},
        {932, "Japanese (Shift-JIS, 932)", "CP932", true},
        {936, "Chinese Simplified (GBK, 936)", "CP936", true},
        {950, "Chinese Traditional (Big5, 950)", "CP950", true},
        {949, "Korean (949)", "CP949", true},
    };
    return pages;
}

const CodePage& CodePageOf(int number) {
    for (const CodePage& p : CodePages())
        if (p.number == number)
            return p;
    return CodePages().front();
}

bool IsLeadByte(int page, unsigned char b) {
    switch (page) {
    case 932:
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950:
        return b >= 0x81 && b <= 0xFE;
    default:
        return false;
    }
}

} // namespace tk
