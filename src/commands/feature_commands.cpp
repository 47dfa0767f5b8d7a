#include "commands/feature_commands.h"

#include "common/addin.h"
#include "formfile/form_file_flows.h"
#include "host/host.h"
#include "platform/basic_error.h"

namespace tk {

void RefreshProjectObj::AfterClick() {
    prepare();
    RefreshProjectFlow(addin_);
}

void CloseAllWindowsObj::AfterClick() {
    prepare();
    findVBWindow();
}

void CascadeObj::AfterClick() {
    findVBWindow();
    prepare();
}

void TileVerticalObj::AfterClick() {
    prepare();
    findVBWindow();
}

void TileHorizontalObj::AfterClick() {
    prepare();
    findVBWindow();
}

void DisplayToolbarObj::AfterClick() {}

void MsgBoxObj::AfterClick() {
    prepare();
    addin_.PendingAction = 0;
    findVBWindow();
}

void InputBoxObj::AfterClick() {
    prepare();
    addin_.PendingAction = 0;
    findVBWindow();
}

void CommonDialogObj::AfterClick() {
    prepare();
    addin_.PendingAction = 0;
    findVBWindow();
}

void CopyControlObj::AfterClick() {
    prepare();
    CopyControlsFlow(addin_);
}

void DeleteControlObj::AfterClick() {
    prepare();
    DeleteControlsFlow(addin_, DeleteScope::ControlsAndCode);
}

void DeleteCodeObj::AfterClick() {
    prepare();
    DeleteControlsFlow(addin_, DeleteScope::CodeOnly);
}

void CloneFormObj::AfterClick() {
    prepare();
    addin_.PendingAction = 0;
    findVBWindow();
    CloneFormFlow(addin_);
}

void CodeFinderObj::AfterClick() {
    ResumeNext([&] {
        host::Project* project = addin_.VBInstance ? addin_.VBInstance->ActiveProject() : nullptr;
        if (!project) Raise(91);
        addin_.ProjectFileName = project->FileName();
    });
    prepare();
}

void EditorObj::AfterClick() {
    prepare();
    findVBWindow();
}

void IconClipperObj::AfterClick() { prepare(); }

void SetHelpIdObj::AfterClick() {}

void SelectHelpTopicObj::AfterClick() {}

void AlignAll::AfterClick() {}

void SizeAll::AfterClick() {}

void FontAll::AfterClick() {}

void AppearAll::AfterClick() {}

void VerticalSpacerObj::AfterClick() {}

void HorizontalSpacerObj::AfterClick() {}

} // namespace tk
