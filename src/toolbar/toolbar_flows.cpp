#include "toolbar/toolbar_flows.h"

#include <memory>

#include "addin/addin.h"
#include "addin/settings.h"
#include "platform/runtime.h"
#include "text/basic_error.h"
#include "toolbar/frm_tab2.h"

namespace tk {

FrmTAB2& Toolbar(AddIn& addin) {
    return addin.toolWindow<FrmTAB2>("frmTAB2", addin);
}

void ShowToolbarWindow(AddIn& addin) {
    addin.ToolbarLoaded = true;
    Toolbar(addin).Show(false);
}

void HotButtonsMenuLine(AddIn& addin) {
    if (!addin.ToolbarLoaded) {
        ShowToolbarWindow(addin);
        return;
    }
    addin.ToolbarLoaded = false;
    // The unload saves the bar's width and place first.
    ResumeNext([&] { Toolbar(addin).Unload(); });
    addin.runtime.DoEvents();
    ResumeNext([&] {
        FileSystem& files = addin.runtime.files();
        std::string line = ReadSettingsLine(files, addin.settingsPath());
        WriteSettingsLine(files, addin.settingsPath(), HiddenToolbarSettingsLine(line));
    });
}

} // namespace tk
