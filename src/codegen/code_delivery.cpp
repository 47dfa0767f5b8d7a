#include "codegen/code_delivery.h"

#include "addin/addin.h"
#include "codegen/designer_state.h"
#include "codegen/frm_show_code.h"
#include "codewin/selection_transfer.h"
#include "platform/runtime.h"
#include "text/basic_error.h"

namespace tk {

DesignerState& Designers(AddIn& addin) {
    return addin.state<DesignerState>();
}

std::string& GeneratedCodeText(AddIn& addin) {
    return addin.state<GeneratedCode>().text;
}

void ShowCodePreview(AddIn& addin) {
    addin.toolWindow<FrmShowCode>("frmShowCode", addin).Show(true);
}

void PasteGeneratedCode(AddIn& addin, Form& designer, const std::string& code) {
    Runtime& rt = addin.runtime;
    // Comes first, so the clipboard is filled before either early return and before the paste keys
    // are sent.
    ResumeNext([&] { rt.clipboard().SetText(code); });
    rt.DoEvents();
    designer.Unload();
    // An empty caption would match any caption-less window, ours included.
    if (addin.VBWindowCaption.empty())
        return;
    if (!ResumeNext([&] { rt.desktop().AppActivate(addin.VBWindowCaption); }))
        return;
    ResumeNext([&] { rt.SendKeys(kEditPasteKeys, false); });
}

} // namespace tk
