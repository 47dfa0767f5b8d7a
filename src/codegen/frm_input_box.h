#pragma once
// The InputBox designer: the user types an input box's prompt, caption and
// default answer, tries the box, looks at the Basic source that asks it, or
// pastes that source into the code window. The source comes from the engine
// (inputbox_code.h).

#include "codegen/inputbox_code.h"
#include "platform/form.h"

namespace tk {

class AddIn;

class FrmInputBox : public Form {
public:
    explicit FrmInputBox(AddIn& addin);

    // The three texts as typed; the code trims them, the test does not.
    InputBoxDesign design() const;

protected:
    void Declare() override;
    void OnLoad() override;
    void OnUnload(bool& cancel) override;

private:
    void test();
    void showCode();
    void paintIt();

    AddIn& addin_;
};

// Shows frmInputBox modeless (it is brought forward when already open).
void ShowInputBoxDesigner(AddIn& addin);

} // namespace tk
