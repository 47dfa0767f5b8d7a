#include "layout/layout_flows.h"

#include "addin/selection.h"
#include "text/basic_error.h"

namespace tk {

void AppearSelectedControls(AddIn& addin) {
    for (host::Control* c : TakeSelectedControls(addin)) {
        // A command button has no BackStyle and still gets the 3-D look.
        ResumeNext([&] { c->Properties().Item("Appearance").SetValue("1"); });
        ResumeNext([&] { c->Properties().Item("BackStyle").SetValue("0"); });
    }
}

void FontRegularSelectedControls(AddIn& addin) {
    for (host::Control* c : TakeSelectedControls(addin))
        ResumeNext([&] { c->Properties().Item("Font").Members().Item("Bold").SetValue("False"); });
}

} // namespace tk
