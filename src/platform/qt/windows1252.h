#pragma once
// Texts cross from the run time (Windows-1252 bytes) to Qt (Unicode) and
// back only through these routines. Multi-line text boxes show CR LF as one
// line break, so their positions need mapping too.

#include <QString>

#include <string>
#include <string_view>

namespace tk::qt {

// The code page the routines below decode and encode with: Windows-1252
// unless the run time chose another (the views follow it). The names say
// Windows-1252, the page every project is read in unless told otherwise.
void SetShownCodePage(int page);
int ShownCodePage();

// Each byte is one character; 0x80-0x9F are the typographic characters of
// Windows-1252, and its five unassigned bytes map to the C1 controls of the
// same number, so every byte comes back unchanged.
QString FromWindows1252(std::string_view bytes);
// Characters Windows-1252 lacks become "?"; a surrogate pair becomes one "?".
std::string ToWindows1252(const QString& text);

// The code point of one byte, and the byte of one code point (-1 when the
// character has none).
char16_t Windows1252ToUnicode(unsigned char byte);
int UnicodeToWindows1252(char16_t ch);

// A multi-line box's text: every CR LF, lone CR or lone LF becomes "\n".
QString ToEditorText(std::string_view bytes);
// Back from the box: "\n" becomes CR LF.
std::string FromEditorText(const QString& text);
// Positions between the run time's text and the box's text.
int EditorPosFromTextPos(std::string_view bytes, int pos);
int TextPosFromEditorPos(std::string_view bytes, int editorPos);

// File names are bytes on disk; Qt sees them in the local encoding.
QString PathToQt(const std::string& path);
std::string PathFromQt(const QString& path);

} // namespace tk::qt
