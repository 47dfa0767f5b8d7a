/*
 * Keeps the selection matching and the clean start that the copy and delete runs rely on.
 */
#include "formfile/form_file_engine.h"

#include "text/strings.h"
#include "text/text.h"

namespace tk {

bool FormFileEngine::IsSelectedName(std::string_view word) const {
    for (const auto& control : SelectedControls) {
        // The control's name is looked for inside the word, so selecting Text1 matches Text1_Click
        // and also Text10_Click.
        if (!control.ControlName.empty() && ContainsNoCase(word, control.ControlName))
            return true;
    }
    return false;
}

void FormFileEngine::AddNestedName(std::string& line) {
    // Begin and the class are dropped: "Begin VB.TextBox Text1" adds Text1.
    GetNextPlainWord(line, "._");
    GetNextPlainWord(line, "._");
    SelectedControls.push_back(ControlObject{GetNextPlainWord(line, "._"), {}, {}, {}});
}

void FormFileEngine::StartRun() {
    CurrentLine.clear();
    ScanLine.clear();
    BlockDepth = 0;
    CollectDepth = 0;
    CollectDone = false;
    BlockChosen = false;
    CopiedControlsText.clear();
    CopiedMenuText.clear();
    CopiedCodeText.clear();
}

} // namespace tk
