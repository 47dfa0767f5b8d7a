#pragma once
// The dialogues of the form-file tools: what each menu click asks, in
// order, and the messages it shows; the engine does the rewriting.

#include "formfile/form_tools.h"

namespace tk {

class AddIn;

void CloneFormFlow(AddIn& addin);
void CopyControlsFlow(AddIn& addin);
void DeleteControlsFlow(AddIn& addin, DeleteScope scope);
void RefreshProjectFlow(AddIn& addin);

// The engine state the dialogues keep between menu clicks (the selection
// list, the mode flags).
class FormFileEngine;
FormFileEngine& FormFileState(AddIn& addin);

} // namespace tk
