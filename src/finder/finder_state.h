#pragma once
// The Code Finder's program-wide state: what to search for and where, and
// the state that steers a search waiting at a match. It outlives the window.

#include <string>

namespace tk {

class AddIn;

struct FinderState {
    std::string SearchText;
    int FindType = 0; // a find_type value a caller asks for; 0 none
    int SearchState = 0;
    bool SearchInProject = true;
    std::string SearchDirectory;
    bool Loaded = false;
};

FinderState& Finder(AddIn& addin);

} // namespace tk
