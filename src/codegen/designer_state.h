#pragma once
// Which of the code designers' windows are loaded.

namespace tk {

class AddIn;

struct DesignerState {
    bool MsgBoxLoaded = false;
    bool InputBoxLoaded = false;
    bool CMDDesignerLoaded = false;
};

DesignerState& Designers(AddIn& addin);

} // namespace tk
