#pragma once
// The toolbox's tool pictures, drawn: the pointer, a picture box, "A" for
// the label, "ab|" for the text box, and so on.

#include <QPixmap>

#include <string>

namespace tk::ide::qt {

// Empty for a tool it does not know.
QPixmap ToolPicture(const std::string& tool, QSize size);

} // namespace tk::ide::qt
