#pragma once
// The editor's program-wide state: its search, shared by the editor and its
// Find and Replace dialogs and outliving all three, and whether it is loaded.

#include <string>

namespace tk {

class AddIn;

struct EditorState {
    int MatchCase = 0; // 0 no; Find sets 1, Replace -1
    std::string FindWhat;
    std::string ReplaceWith;
    int SearchDown = 0; // 1 down, 0 up
    long LastFoundPos = 0;
    bool NewSearch = false;
    bool Loaded = false;
};

EditorState& Editor(AddIn& addin);

} // namespace tk
