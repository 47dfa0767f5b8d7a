#pragma once
// The Common Dialog designer: the user picks a dialog type, a caption (or
// help file), a filter and flags, tries the dialog on the window's own
// CommonDialog1, looks at the Basic source that drives a form's
// CommonDialog1, or pastes that source into the code window. The source
// comes from the engine (common_dialog_code.h).

#include "codegen/common_dialog_code.h"
#include "platform/common_dialog.h"
#include "platform/form.h"

namespace tk {

class AddIn;

class FrmCMDDesigner : public Form {
public:
    explicit FrmCMDDesigner(AddIn& addin);

    // The choices as the engine takes them, the texts as typed.
    CommonDialogDesign design() const;
    DialogType dialogType() const { return dialogType_; }

    // Used only by Test.
    CommonDialog CommonDialog1;

protected:
    void Declare() override;
    void OnLoad() override;
    void OnUnload(bool& cancel) override;

private:
    void declareControls();
    void chooseType(const DialogTypeInfo& type);
    void test();
    void showDialog(std::int32_t flags);
    void showCode();
    void paintIt();

    AddIn& addin_;
    DialogType dialogType_ = DialogType::None;
};

// Shows frmCMDDesigner modeless (it is brought forward when already open).
void ShowCommonDialogDesigner(AddIn& addin);

} // namespace tk
