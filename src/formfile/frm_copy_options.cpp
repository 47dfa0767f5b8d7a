/*
 * Asks what to copy and hands the answer back as a small number. The button handlers store that
 * number as text in result_ and unload the window, which lets the modal Show in Display return.
 * The picture choice is not part of the number; CopyPictures reads it from its check box
 * afterwards.
 */
#include "formfile/frm_copy_options.h"

#include "addin/shared_services.h"
#include "platform/message_box_codes.h"
#include "platform/runtime.h"

namespace tk {

FrmCopyOptions::FrmCopyOptions(Runtime& runtime)
    : Form(runtime, "frmCopyOptions", "Select Control Options") {}

void FrmCopyOptions::Declare() {
    move(left(), top(), 5295, 3240);
    add(Decl("SSFrame1", ControlKind::Frame, "Copy Options", 240, 1320, 2415, 1455));
    ControlDecl controls =
        Decl("chkControls", ControlKind::CheckBox, "Controls", 240, 360, 1815, 255);
    // Positions in the frame count from its own corner: the lowest box ends at 1080 + 255 = 1335,
    // within the frame's height of 1455.
    controls.container = "SSFrame1";
    add(controls);
    ControlDecl menu = Decl("chkMenu", ControlKind::CheckBox, "Menu", 240, 720, 1815, 255);
    menu.container = "SSFrame1";
    add(menu);
    // Off unless asked: the copied controls then keep pointing into the
    // source form's pictures file, as they always have.
    ControlDecl pictures =
        Decl("chkPictures", ControlKind::CheckBox, "Pictures", 240, 1080, 1815, 255);
    pictures.container = "SSFrame1";
    add(pictures);
    add(Decl("pbNO", ControlKind::CommandButton, "No", 3000, 1440, 1815, 375));
    add(Decl("pbYes", ControlKind::CommandButton, "Yes", 3000, 2040, 1815, 375));
    add(Decl("Label1", ControlKind::Label,
             "Your Project must be saved prior to copying controls.  If you have not saved your "
             "Project, click "
             "NO and Save your Project.  If you have saved your project click Yes to proceed.  You "
             "must select "
             "Controls, Menu,  or both.",
             240, 120, 4815, 1095));
    on("pbYes", Event::Click, [this](Control&, EventArgs&) {
        bool menus = ctl("chkMenu").value() == 1;
        bool controlsChecked = ctl("chkControls").value() == 1;
        // Pictures alone is not enough, since it only adds to a copy of controls or menus.
        // Returning before Unload keeps the window open for another choice.
        if (!menus && !controlsChecked) {
            runtime().dialogs().MsgBox("You must select Menu or Controls to Copy!", mb::Information,
                                       "Options Error");
            return;
        }
        // The two choices add up as bits: menu 1, controls 2, so both give 3.
        result_ = std::to_string((menus ? 1 : 0) + (controlsChecked ? 2 : 0));
        Unload();
    });
    on("pbNO", Event::Click, [this](Control&, EventArgs&) {
        // Clearing the boxes makes CopyPictures answer false after No as well.
        ctl("chkMenu").setValue(0);
        ctl("chkControls").setValue(0);
        ctl("chkPictures").setValue(0);
        result_ = "0";
        Unload();
    });
}

void FrmCopyOptions::OnLoad() {
    CenterForm(*this);
}

bool FrmCopyOptions::CopyPictures() {
    return ctl("chkPictures").value() == 1;
}

int FrmCopyOptions::Display() {
    // Closing the window without a button answers as No does.
    result_ = "0";
    Show(true);
    return std::stoi(result_);
}

} // namespace tk
