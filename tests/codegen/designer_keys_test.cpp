// The designers at the keyboard: each opens with its first field focused,
// Esc leaves it without pasting, and the code preview closes on Enter or
// Esc.

#include <gtest/gtest.h>

#include "codegen/code_delivery.h"
#include "codegen/frm_cmd_designer.h"
#include "codegen/frm_input_box.h"
#include "codegen/frm_msgbox.h"
#include "designer_desk.h"

namespace tk {
namespace {

TEST(DesignerKeys, FirstFieldFocusedAndEscLeavesWithoutPasting) {
    const struct {
        void (*show)(AddIn&);
        const char* form;
        const char* first; // "" where the window has no text field first
    } cases[] = {
        {ShowMsgBoxDesigner, "frmMsgBox", "txtTitle"},
        {ShowInputBoxDesigner, "frmInputBox", "txtWindowCaption"},
        {ShowCommonDialogDesigner, "frmCMDDesigner", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        test::Desk d;
        c.show(d.addin);
        Form& f = *d.addin.window<Form>(c.form);
        ASSERT_TRUE(f.loaded());
        if (*c.first) {
            ASSERT_NE(f.activeControl(), nullptr);
            EXPECT_EQ(f.activeControl()->name(), c.first);
        }
        EXPECT_TRUE(f.UserKey(27));
        EXPECT_FALSE(f.loaded());
        EXPECT_TRUE(d.pastedKeys().empty());
    }
}

TEST(DesignerKeys, ThePreviewClosesOnEnterAndOnEsc) {
    for (int key : {13, 27}) {
        SCOPED_TRACE(key);
        test::Desk d;
        bool closed = false;
        d.sim.user().setModalDriver([&](Form& f) {
            if (f.name() != "frmShowCode")
                return false;
            closed = f.UserKey(key) && !f.loaded();
            return true;
        });
        ShowCodePreview(d.addin);
        EXPECT_TRUE(closed);
    }
}

} // namespace
} // namespace tk
