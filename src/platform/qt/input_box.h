#pragma once
// The input box: a prompt, a text field with the default text selected,
// OK and Cancel. Cancel (or closing it) gives "".

#include <string>

class QWidget;

namespace tk::qt {

std::string ShowInputBox(QWidget* parent, const std::string& prompt, const std::string& title,
                         const std::string& defaultText);

} // namespace tk::qt
