#include "formfile/form_file_engine.h"

#include "text/strings.h"
#include "text/text.h"

namespace tk {

bool FormFileEngine::IsSelectedName(std::string_view word) const {
    for (const auto& control : SelectedControls) {
        if (!control.ControlName.empty() && ContainsNoCase(word, control.ControlName))
            return true;
    }
    return false;
}

void FormFileEngine::AddNestedName() {
    GetNextPlainWord(ScanLine, "._");
    GetNextPlainWord(ScanLine, "._");
    SelectedControls.push_back(ControlObject{GetNextPlainWord(ScanLine, "._"), {}, {}, {}});
}

} // namespace tk
