/*
 * Runs a tool window that shows icons or bitmaps in an array of picture boxes and copies one of
 * them to the clipboard. A change of drive sets the directory list, and a change of directory sets
 * the file list. A click on a file goes to showChosenFile, while the Load All button goes to
 * loadAllPictures; both fill the picIcon boxes. Box 0 is declared with the form and stays, whereas
 * boxes from 1 up are made and removed at run time, and count_ includes box 0. ClipperState tells
 * code outside the form whether it is loaded.
 */
#include "icons/frm_image_clip.h"

#include <algorithm>

#include "addin/addin.h"
#include "addin/say.h"
#include "files/file_system.h"
#include "files/path.h"
#include "platform/icon_service.h"
#include "platform/runtime.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk {

namespace clip {
// The column is the remainder within a row: index 13 is in column 1, at 90 + 510 = 600.
int BoxLeft(int index) {
    return kGridLeft + index % kPerRow * kPitch;
}
// The row is the whole quotient: index 13 is in row 1, at 2670 + 510 = 3180.
int BoxTop(int index) {
    return kGridTop + index / kPerRow * kPitch;
}
// Rows are rounded up and held to kMaxRows: 30 pictures need (30 + 11) / 12 = 3 rows, so 3615 + 2
// * 510 = 4635.
int HeightForPictures(int count) {
    if (count <= kPerRow)
        return kOneRowHeight;
    const int rows = std::min(kMaxRows, (count + kPerRow - 1) / kPerRow);
    return kOneRowHeight + (rows - 1) * kPitch;
}
} // namespace clip

namespace {

bool ContainsNoCase(const std::string& text, const char* part) {
    return UCase(text).find(UCase(part)) != std::string::npos;
}

bool IsPictureFile(const std::string& name) {
    return ContainsNoCase(name, ".ico") || ContainsNoCase(name, ".bmp");
}

// The tip is stored in the tag, as in TT:[Close Form], and replaces a tag set earlier.
ControlDecl Tipped(ControlDecl d, const std::string& tip) {
    d.tag = "TT:[" + tip + "]";
    return d;
}

} // namespace

FrmImageClip::FrmImageClip(AddIn& addin)
    : Form(addin.runtime, "frmImageClip", "Tinkerly Picture Clipper"), addin_(addin) {}

void FrmImageClip::Declare() {
    move(left(), top(), 6390, clip::kOneRowHeight);
    add(Decl("Dir1", ControlKind::DirList, "", 90, 720, 2895, 1455));
    add(Decl("File1", ControlKind::FileList, "", 3075, 360, 3135, 1815));
    ControlDecl box = Decl("picIcon", ControlKind::PictureBox, "", clip::kGridLeft, clip::kGridTop,
                           clip::kBoxSide, clip::kBoxSide);
    // Makes this the first element of the picIcon array, which createElements extends and find
    // looks up by index.
    box.index = 0;
    add(box);
    add(Decl("Drive1", ControlKind::DriveList, "", 90, 360, 2895, 315));
    ControlDecl icon = Decl("Image1", ControlKind::Image, "", 5910, 15, 300, 300);
    icon.picture = "tinkerly";
    add(icon);
    add(Decl("Label1", ControlKind::Label, "Select an EXE or DLL or ICO File to Show its Icons", 90,
             60, 5700, 255));
    add(Decl("Label2", ControlKind::Label, "Click the Icon and Copy to place on Clipboard", 90,
             2190, 2895, 450));
    add(Tipped(Decl("pbClose", ControlKind::CommandButton, "Close", 5505, 2220, 705, 375),
               "Close Form"));
    add(Tipped(Decl("pbCopyToClip", ControlKind::CommandButton, "Copy", 3075, 2220, 855, 375),
               "Copy to Clipboard"));
    add(Tipped(Decl("pbLoadAllPictures", ControlKind::CommandButton, "Load All Pictures", 3990,
                    2220, 1455, 375),
               "Load all picture files"));

    on("Drive1", Event::Change, [this](Control& drive, EventArgs&) {
        ResumeNext([&] { ctl("Dir1").setPath(drive.path()); });
    });
    on("Dir1", Event::Change,
       [this](Control& dir, EventArgs&) { ctl("File1").setPath(dir.path()); });
    on("File1", Event::Click, [this](Control&, EventArgs&) { showChosenFile(); });
    // Keeps the index and not the box, since destroyElements may remove the box before Copy is
    // pressed.
    on("picIcon", Event::Click, [this](Control& box, EventArgs&) { selected_ = box.index(); });
    on("pbCopyToClip", Event::Click, [this](Control&, EventArgs&) { copyToClipboard(); });
    on("pbLoadAllPictures", Event::Click, [this](Control&, EventArgs&) { loadAllPictures(); });
    on("pbClose", Event::Click, [this](Control&, EventArgs&) { Unload(); });
}

void FrmImageClip::OnLoad() {
    Clipper(addin_).Loaded = true;
    count_ = 1;
    selected_ = 0;
    // The lists start where the project is, or in the program's directory.
    std::string start =
        addin_.ProjectFileName.empty() ? addin_.paths.appDir : DirectoryOf(addin_.ProjectFileName);
    ResumeNext([&] {
        start = runtime().files().Resolve(start);
        Control& drive = ctl("Drive1");
        // Picks the longest drive path that contains the start directory, with "/" as fallback.
        // For /mnt/usb/x, /mnt/usb wins over /mnt; the added slash keeps /mnt/us from matching.
        std::string best = "/";
        for (const std::string& d : drive.items())
            if (d.size() > best.size() && (start == d || start.rfind(d + "/", 0) == 0))
                best = d;
        drive.setPath(best);
        // Set after the drive, because the Drive1 Change handler puts the drive's own path into
        // Dir1.
        ctl("Dir1").setPath(start);
    });
}

void FrmImageClip::OnUnload(bool&) {
    Clipper(addin_).Loaded = false;
}

std::string FrmImageClip::inDirectory(const std::string& name) const {
    return ctl("File1").path() + "\\" + name;
}

// Removes from the highest index down to 1 and leaves box 0. An index without a box is passed
// over, and count_ returns to 1 in either case.
void FrmImageClip::destroyElements() {
    for (int i = count_ - 1; i >= 1; --i)
        if (Control* box = find("picIcon", i)) {
            box->setImage({});
            remove(*box);
        }
    count_ = 1;
}

// Box 0 exists already, so upTo = 5 makes boxes 1 to 4 and brings count_ from 1 to 5. Call
// destroyElements first, or the same indices would be added again.
void FrmImageClip::createElements(int upTo, bool visible) {
    for (int i = 1; i < upTo; ++i) {
        ControlDecl box = Decl("picIcon", ControlKind::PictureBox, "", clip::BoxLeft(i),
                               clip::BoxTop(i), clip::kBoxSide, clip::kBoxSide);
        box.index = i;
        box.visible = visible;
        add(box);
        ++count_;
    }
}

void FrmImageClip::showChosenFile() {
    const std::string full = inDirectory(ctl("File1").text());
    if (!ContainsNoCase(full, ".exe") && !ContainsNoCase(full, ".dll") &&
        !ContainsNoCase(full, ".ico") && !ContainsNoCase(full, ".bmp")) {
        Say(addin_, "File must be an EXE or DLL or ICO or BMP!", mb::Critical, "Select Error");
        return;
    }
    IconService& icons = runtime().icons();
    Control& first = ctl("picIcon", 0);
    if (ContainsNoCase(full, ".bmp")) {
        // Boxes made for an earlier file stay as they are.
        ResumeNext([&] { first.setImage(icons.LoadPicture(full)); });
        first.setVisible(true);
        return;
    }
    destroyElements();
    // Hidden until an icon is drawn into it, so a file without icons shows no box.
    first.setVisible(false);
    // Index -1 asks for the number of icons. A negative answer counts as 0, and the cap of 11
    // stays below the 12 boxes of a row, so the one-row height set next is enough.
    const int n = std::min<long>(clip::kMaxIcons, std::max(0L, icons.ExtractIcon(full, -1)));
    setHeight(clip::kOneRowHeight);
    runtime().DoEvents();
    if (n > 1)
        createElements(n, false);
    for (int i = 0; i < n; ++i) {
        Control* box = find("picIcon", i);
        if (!box)
            continue;
        const long icon = icons.ExtractIcon(full, i);
        box->setImage({});
        icons.DrawIcon(*box, 0, 0, icon);
        box->setVisible(true);
        // Each icon is destroyed as soon as it is drawn, so no more than one is held at a time.
        icons.DestroyIcon(icon);
    }
}

void FrmImageClip::loadAllPictures() {
    destroyElements();
    ctl("picIcon", 0).setVisible(false);
    const std::vector<std::string> names = ctl("File1").items();
    // The cap of 48 equals 4 rows of 12, the most that HeightForPictures makes room for.
    const int count =
        std::min<int>(clip::kMaxPictures,
                      static_cast<int>(std::count_if(names.begin(), names.end(), IsPictureFile)));
    setHeight(clip::HeightForPictures(count));
    runtime().DoEvents();
    if (count > 1)
        createElements(count, false);
    IconService& icons = runtime().icons();
    // Counts picture files, not names, so the boxes fill without gaps: from a.txt, b.ico and
    // c.bmp, b.ico goes to box 0 and c.bmp to box 1.
    int k = 0;
    for (const std::string& name : names) {
        if (k >= count)
            break;
        if (!IsPictureFile(name))
            continue;
        if (Control* box = find("picIcon", k)) {
            ResumeNext([&] { box->setImage(icons.LoadPicture(inDirectory(name))); });
            box->setVisible(true);
        }
        ++k;
    }
}

// A selected box that no longer exists gives way to box 0.
void FrmImageClip::copyToClipboard() {
    Control* box = find("picIcon", selected_);
    if (!box)
        box = find("picIcon", 0);
    Clipboard& clipboard = runtime().clipboard();
    // Cleared first, so the old content is gone even when no box is found.
    clipboard.Clear();
    if (box)
        clipboard.SetBitmap(box->surface());
}

ClipperState& Clipper(AddIn& addin) {
    return addin.state<ClipperState>();
}

void ShowImageClipper(AddIn& addin) {
    addin.unloadAtDisconnect("frmImageClip", Clipper(addin).Loaded);
    addin.toolWindow<FrmImageClip>("frmImageClip", addin).Show(false);
}

} // namespace tk
