/*
 * Both functions go through the runtime's dialogs; only Ask lets a failure of the box reach its
 * caller, and Say drops the answer.
 */
#include "addin/say.h"

#include "addin/addin.h"
#include "platform/runtime.h"
#include "text/basic_error.h"

namespace tk {

int Ask(AddIn& addin, const std::string& text, int style, const std::string& title) {
    return addin.runtime.dialogs().MsgBox(text, style, title);
}

void Say(AddIn& addin, const std::string& text, int style, const std::string& title) {
    ResumeNext([&] { Ask(addin, text, style, title); });
}

} // namespace tk
