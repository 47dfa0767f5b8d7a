/*
 * Connects the commands to the toolbar window, the IDE and the Code Finder. The functions for the
 * bar reach it through Toolbar, which also names it for unloading at disconnect, and they share
 * the Loaded flag that tells the menu line whether to show or hide. The functions for the IDE
 * bring the right window forward first, because keystrokes go to whatever has the focus.
 */
#include "toolbar/toolbar_flows.h"

#include <memory>

#include "addin/addin.h"
#include "addin/settings.h"
#include "addin/shared_services.h"
#include "addin/window_discovery.h"
#include "codewin/selection_transfer.h"
#include "finder/finder_state.h"
#include "finder/frm_code_finder.h"
#include "platform/runtime.h"
#include "text/basic_error.h"
#include "toolbar/frm_tab2.h"

namespace tk {

HotButtonState& HotButtons(AddIn& addin) {
    return addin.state<HotButtonState>();
}

FrmTAB2& Toolbar(AddIn& addin) {
    addin.unloadAtDisconnect("frmTAB2", HotButtons(addin).Loaded);
    return addin.toolWindow<FrmTAB2>("frmTAB2", addin);
}

void ShowToolbarWindow(AddIn& addin) {
    HotButtons(addin).Loaded = true;
    Toolbar(addin).Show(false);
}

void HotButtonsMenuLine(AddIn& addin) {
    if (!HotButtons(addin).Loaded) {
        ShowToolbarWindow(addin);
        return;
    }
    // A minimised bar (with no task bar to find it on) comes back as it
    // was, its width kept, instead of going away.
    FrmTAB2& bar = Toolbar(addin);
    if (bar.loaded() && bar.windowState() == WindowState::Minimized) {
        bar.setWindowState(WindowState::Normal);
        bar.Show(false);
        return;
    }
    HotButtons(addin).Loaded = false;
    // The unload saves the bar's width and place first.
    ResumeNext([&] { Toolbar(addin).Unload(); });
    addin.runtime.DoEvents();
    // This has to follow the unload, whose own save writes "E" or "S" and would overwrite the
    // mark. A short bar at 1200, 45 is first saved as "S0120000045" after the indent digit, and
    // this makes it "N0120000045".
    ResumeNext([&] {
        UpdateSettingsLine(addin.runtime.files(), addin.settingsPath(), HiddenToolbarSettingsLine);
    });
}

} // namespace tk

namespace tk {

void StartToolbarDrag(AddIn& addin) {
    Toolbar(addin).StartDrag();
}

void ToolbarOptions(AddIn& addin) {
    Toolbar(addin).Options();
}

void SendIdeKeys(AddIn& addin, const char* sequence) {
    Runtime& rt = addin.runtime;
    // Each step is guarded by itself, so the keys are sent even when finding or activating the
    // window fails.
    ResumeNext([&] { addin.VBWindowCaption = FindVBWindow(addin); });
    ResumeNext([&] { rt.desktop().AppActivate(addin.VBWindowCaption); });
    rt.DoEvents();
    ResumeNext([&] { rt.SendKeys(sequence, true); });
}

void QuickSearch(AddIn& addin, FindRequest findType) {
    Runtime& rt = addin.runtime;
    // One guard spans all the steps, so a failure skips the rest and the finder does not open on a
    // half-made request. The request is filled in before the window shows, because its first
    // activation starts the search.
    ResumeNext([&] {
        PrepareCommand(addin);
        addin.VBWindowCaption = FindVBWindow(addin);
        rt.desktop().AppActivate(addin.VBWindowCaption);
        rt.DoEvents();
        rt.SendKeys(kEditCopyKeys, true);
        Finder(addin).SearchInProject = true;
        Finder(addin).SearchText = rt.clipboard().GetText();
        Finder(addin).FindType = findType;
        ShowCodeFinder(addin);
    });
}

void ClearDebugWindow(AddIn& addin) {
    Runtime& rt = addin.runtime;
    ResumeNext([&] {
        Hwnd debug = rt.desktop().FindWindow("OEBDebug", "");
        if (debug == 0)
            return;
        rt.desktop().SetFocus(debug);
        // Ctrl+Home goes to the top, Ctrl+Shift+End selects to the end and Delete removes the
        // selection.
        rt.SendKeys("^{HOME}^+{END}{DEL}", false);
    });
}

} // namespace tk
