/*
 * Lets the user pick the folder for a directory search and stores it in FinderState when Ok is
 * pressed. OnLoad chooses the starting folder, a change of drive moves the directory list, and Ok
 * reads that list. Closing the window without Ok leaves SearchDirectory as it was.
 */
#include "finder/frm_select_directory.h"

#include "addin/addin.h"
#include "addin/shared_services.h"
#include "files/file_system.h"
#include "finder/finder_state.h"
#include "finder/search_files.h"
#include "platform/runtime.h"

namespace tk {

FrmSelectDirectory::FrmSelectDirectory(AddIn& addin)
    : Form(addin.runtime, "frmSelectDirectory", "Select Directory"), addin_(addin) {}

void FrmSelectDirectory::Declare() {
    move(left(), top(), 4290, 4500);
    add(Decl("Panel3D1", ControlKind::Panel, "", 0, 0, 4170, 4065));
    // Puts a control inside the panel, so its position counts from the panel's corner.
    auto inPanel = [this](ControlDecl d) {
        d.container = "Panel3D1";
        add(d);
    };
    inPanel(Decl("Select", ControlKind::Label, "Select Drive", 240, 120, 2415, 255));
    inPanel(Decl("Drive1", ControlKind::DriveList, "", 240, 420, 3675, 315));
    inPanel(Decl("Label1", ControlKind::Label, "Select Directory", 240, 840, 2415, 255));
    inPanel(Decl("Dir1", ControlKind::DirList, "", 240, 1140, 3675, 2160));
    ControlDecl ok = Decl("Command3D1", ControlKind::CommandButton, "Ok", 2400, 3480, 1515, 375);
    ok.isDefault = true;
    inPanel(ok);

    on("Drive1", Event::Change,
       [this](Control& drive, EventArgs&) { ctl("Dir1").setPath(drive.path()); });
    // The directory list's folder is what Ok takes; the program's working
    // directory is left alone, since the IDE resolves its own paths by it.
    on("Command3D1", Event::Click, [this](Control&, EventArgs&) {
        // Read before Unload, while the list still exists.
        Finder(addin_).SearchDirectory = ctl("Dir1").path();
        Unload();
    });
}

// The lists open at the folder last chosen, else the project's folder.
void FrmSelectDirectory::OnLoad() {
    CenterForm(*this);
    FileSystem& files = runtime().files();
    // An empty path or an error from the file system counts as no directory, so each bad candidate
    // leads to the next fallback.
    auto isDirectory = [&](const std::string& path) {
        try {
            return !path.empty() && files.IsDirectory(path);
        } catch (const std::exception&) {
            return false;
        }
    };
    std::string start = Finder(addin_).SearchDirectory;
    if (!isDirectory(start))
        start = ProjectDirectory(addin_.ProjectFileName);
    if (!isDirectory(start))
        start = "/";
    // The drive comes first: its Change handler sets the directory list to the drive's path and,
    // run later, would overwrite the starting folder.
    ctl("Drive1").setPath("/");
    ctl("Dir1").setPath(files.Resolve(start));
}

void ShowSelectDirectory(AddIn& addin) {
    addin.toolWindow<FrmSelectDirectory>("frmSelectDirectory", addin).Show(true);
}

} // namespace tk
