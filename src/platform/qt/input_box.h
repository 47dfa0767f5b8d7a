#pragma once
// The input box: a prompt, a text field with the default text selected,
// OK and Cancel. Cancel (or closing it) gives "".

#include <QRect>

#include <string>
#include <vector>

class QWidget;

namespace tk::qt {

// It opens centred across the screen and a third down, clear of the
// `keepClear` rectangles.
std::string ShowInputBox(QWidget* parent, const std::vector<QRect>& keepClear,
                         const std::string& prompt, const std::string& title,
                         const std::string& defaultText);

} // namespace tk::qt
