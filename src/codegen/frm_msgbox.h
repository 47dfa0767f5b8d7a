#pragma once
// The MsgBox designer: the user composes a message box, tries it, looks at
// the Basic source that shows it, or pastes that source into the code
// window. The source itself comes from the engine (msgbox_code.h).

#include "codegen/msgbox_code.h"
#include "platform/form.h"

namespace tk {

class AddIn;

class FrmMsgBox : public Form {
public:
    explicit FrmMsgBox(AddIn& addin);

    // The choices as the engine takes them, with the two texts as typed.
    MsgBoxDesign design() const;

protected:
    void Declare() override;
    void OnLoad() override;
    void OnUnload(bool& cancel) override;

private:
    void declareControls();
    void connectEvents();
    void systemModalClicked();
    void test();
    void showCode();
    void paintIt();

    AddIn& addin_;
    MsgBoxForm boxType_ = MsgBoxForm::Statement;
    int buttonSet_ = msgbox::Ok;
    int iconValue_ = msgbox::Stop;
    int modalValue_ = msgbox::NotModal;
};

// Shows frmMsgBox modeless (it is brought forward when already open).
void ShowMsgBoxDesigner(AddIn& addin);

} // namespace tk
