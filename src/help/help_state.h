#pragma once
// The help context ID tool's program-wide state.

namespace tk {

class AddIn;

struct HelpState {
    // The number of the topic picked last; it outlives the topic window.
    int CurrentHelpContextID = 0;
    // True while the topic window is open.
    bool HelpTopicWindowOpen = false;
    // The topic window is loaded.
    bool ContextIDLoaded = false;
};

HelpState& Help(AddIn& addin);

} // namespace tk
