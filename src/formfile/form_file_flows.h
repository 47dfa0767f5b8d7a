#pragma once
// The dialogues of the form-file tools: what each menu click asks, in
// order, and the messages it shows; the engine does the rewriting.

#include "formfile/form_file_engine.h"
#include "formfile/form_tools.h"

namespace tk {

class AddIn;

void CloneFormFlow(AddIn& addin);
void CopyControlsFlow(AddIn& addin);
void DeleteControlsFlow(AddIn& addin, DeleteScope scope);
void RefreshProjectFlow(AddIn& addin);

// What the dialogues keep between menu clicks: the engine with its
// selection list and options, and which tool the chosen file is for. A run
// given up half way can leave more than one flag set; Clone then goes
// before Copy, and Copy before Delete.
struct FormFileSession {
    FormFileEngine engine;
    bool CloneMode = false;
    bool CopyMode = false;
    bool DeleteMode = false;
};
FormFileSession& FormFileState(AddIn& addin);

} // namespace tk
