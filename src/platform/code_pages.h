#pragma once
// The code pages a program's text can be shown in. Texts stay bytes in the
// run time; a backend decodes them for the screen with the page chosen
// (Runtime::codePage) and encodes what the user types with it.

#include <string>
#include <vector>

namespace tk {

struct CodePage {
    int number;           // 1252, 932, ...
    std::string caption;  // as the Options window lists it
    std::string encoding; // the name the system's converter knows it by
    bool doubleByte;      // lead bytes start two-byte characters
};

// Windows-1252 first, the default.
const std::vector<CodePage>& CodePages();
// The page of that number; Windows-1252 for one not in the list.
const CodePage& CodePageOf(int number);
// Whether `byte` starts a two-byte character in the page.
bool IsLeadByte(int page, unsigned char byte);

} // namespace tk
