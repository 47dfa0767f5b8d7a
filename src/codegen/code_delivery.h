#pragma once
// How the designers deliver the source they build: the modal preview of the
// generated-code text, and the paste into the IDE's active code window.

#include <string>

namespace tk {

class AddIn;
class Form;

// The generated-code text the preview shows; one per add-in.
struct GeneratedCode {
    std::string text;
};
std::string& GeneratedCodeText(AddIn& addin);

// Shows frmShowCode modally with the current generated-code text; returns
// once it has been closed.
void ShowCodePreview(AddIn& addin);

// Puts `code` on the clipboard, unloads the designer and pastes the code
// over the selection of the IDE's active code window with Edit, Paste.
// When no window is captioned VBWindowCaption any more, no keys are sent:
// they would paste into whatever window happens to be active, and the code
// is on the clipboard for the user to paste by hand.
void PasteGeneratedCode(AddIn& addin, Form& designer, const std::string& code);

} // namespace tk
