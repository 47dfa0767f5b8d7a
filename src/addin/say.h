#pragma once
// The flows' message boxes: Ask returns the answer, Say shows a message and
// ignores any failure of the box itself (as "On Error Resume Next" did).

#include <string>

#include "platform/message_box_codes.h"

namespace tk {

class AddIn;

int Ask(AddIn& addin, const std::string& text, int style, const std::string& title);
void Say(AddIn& addin, const std::string& text, int style, const std::string& title);

} // namespace tk
