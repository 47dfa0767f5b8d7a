#pragma once
// The Code Finder's program-wide state: what to search for and where, and
// the state that steers a search waiting at a match. It outlives the window.

#include <string>

namespace tk {

class AddIn;

// The kind of search a caller asks the window to start with. The codes are
// the ones the state dump shows.
enum class FindRequest : int { None = 0, AllInstances = 1, Definitions = 2, Assignments = 3 };

// Where a running search is: waiting at a match for Find Next, searching,
// or told to stop by the Stop button or by the window closing.
enum class SearchStatus : int { Idle = 0, Waiting = 1, Searching = 2, Close = 3, Stop = 5 };

struct FinderState {
    std::string SearchText;
    FindRequest FindType = FindRequest::None;
    SearchStatus SearchState = SearchStatus::Idle;
    bool SearchInProject = true;
    std::string SearchDirectory;
    bool Loaded = false;
};

FinderState& Finder(AddIn& addin);

} // namespace tk
