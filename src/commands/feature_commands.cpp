#include "commands/feature_commands.h"

#include "addin/addin.h"
#include "addin/shared_services.h"
#include "arrange/arrange_flows.h"
#include "codegen/frm_cmd_designer.h"
#include "codegen/frm_input_box.h"
#include "codegen/frm_msgbox.h"
#include "editor/frm_edit1.h"
#include "finder/frm_code_finder.h"
#include "formfile/form_file_flows.h"
#include "help/frm_help_context_id.h"
#include "host/host.h"
#include "icons/frm_image_clip.h"
#include "layout/layout_flows.h"
#include "text/basic_error.h"
#include "toolbar/toolbar_flows.h"

namespace tk {

void RefreshProjectObj::AfterClick() {
    prepare();
    RefreshProjectFlow(addin_);
}

void CloseAllWindowsObj::AfterClick() {
    prepare();
    findVBWindow();
    CloseAllWindows(addin_);
}

// The caption is looked up before the prologue here, the reverse of the tiling commands.
void CascadeObj::AfterClick() {
    findVBWindow();
    prepare();
    CascadeWindows(addin_, CascadeSource::Menu);
}

void TileVerticalObj::AfterClick() {
    prepare();
    findVBWindow();
    TileWindowsVertical(addin_);
}

void TileHorizontalObj::AfterClick() {
    prepare();
    findVBWindow();
    TileWindowsHorizontal(addin_);
}

void DisplayToolbarObj::AfterClick() {
    HotButtonsMenuLine(addin_);
}

void MsgBoxObj::AfterClick() {
    prepare();
    // Replaces an action code that an earlier text command may have left, before the designer
    // opens.
    addin_.PendingAction = 0;
    findVBWindow();
    ShowMsgBoxDesigner(addin_);
}

void InputBoxObj::AfterClick() {
    prepare();
    addin_.PendingAction = 0;
    findVBWindow();
    ShowInputBoxDesigner(addin_);
}

void CommonDialogObj::AfterClick() {
    prepare();
    addin_.PendingAction = 0;
    findVBWindow();
    ShowCommonDialogDesigner(addin_);
}

void CopyControlObj::AfterClick() {
    prepare();
    CopyControlsFlow(addin_);
}

// Shares its flow with DeleteCodeObj; the scope argument alone decides whether the controls go
// along with their code.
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
    RefreshProjectFileName(addin_);
    // Set on each click, before the finder is shown, so a value left from earlier use does not
    // carry over.
    addin_.SearchInProject = true;
    prepare();
    ShowCodeFinder(addin_);
}

void EditorObj::AfterClick() {
    prepare();
    findVBWindow();
    ShowEditor(addin_);
}

void IconClipperObj::AfterClick() {
    prepare();
    ShowImageClipper(addin_);
}

// Runs none of the prologue: it only writes two properties.
void SetHelpIdObj::AfterClick() {
    SetHelpIds(addin_);
}

void SelectHelpTopicObj::AfterClick() {
    SelectHelpTopic(addin_);
}

// Both properties were fixed when the handler was made. For Align Bottom they are Top and Height,
// so a control at 200 with height 30 has its edge at 230.
void AlignAll::AfterClick() {
    AlignSelectedControls(addin_, MainProp, ShiftProp);
}

void SizeAll::AfterClick() {
    SizeSelectedControls(addin_, SizeFlags);
}

void FontAll::AfterClick() {
    FontRegularSelectedControls(addin_);
}

void AppearAll::AfterClick() {
    AppearSelectedControls(addin_);
}

void VerticalSpacerObj::AfterClick() {
    SpaceSelectedControls(addin_, SpacerAxis::Vertical);
}

void HorizontalSpacerObj::AfterClick() {
    SpaceSelectedControls(addin_, SpacerAxis::Horizontal);
}

} // namespace tk
