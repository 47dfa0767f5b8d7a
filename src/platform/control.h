#pragma once
// A control of a form, as the run time keeps it. Setting a property through
// the setters tells the form (so a view can follow) and raises the events
// the Basic run time raises for that change.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/window.h"

namespace tk {

class Form;

enum class ControlKind {
    TextBox,
    Label,
    CheckBox,
    OptionButton,
    Frame,
    CommandButton,
    ComboBox,
    ListBox,
    PictureBox,
    Image,
    DriveList,
    DirList,
    FileList,
    Timer,
    CommonDialog,
    Panel,
    Menu
};

const char* KindName(ControlKind kind);
// Labels, images, timers, common dialogs and menus have no window handle.
bool KindHasWindow(ControlKind kind);
// Frames, panels and picture boxes hold other controls.
bool KindIsContainer(ControlKind kind);

enum class Event {
    Click,
    DblClick,
    Change,
    MouseDown,
    MouseMove,
    MouseUp,
    KeyPress,
    KeyDown,
    KeyUp,
    GotFocus,
    LostFocus,
    Timer
};

struct EventArgs {
    int button = 0;   // 1 left, 2 right, 4 middle
    int shift = 0;    // 1 shift, 2 ctrl, 4 alt
    int x = 0, y = 0; // twips, relative to the control
    int keyAscii = 0; // KeyPress: set to 0 to swallow the key
};

// What a form class writes to declare one control.
struct ControlDecl {
    std::string name;
    ControlKind kind = ControlKind::CommandButton;
    std::string caption;                          // caption, or the text of a text box / combo box
    int left = 0, top = 0, width = 0, height = 0; // twips
    std::string tag;
    std::string container; // name of the containing control or parent menu; "" = the form
    int index = -1;        // control-array index, -1 when not in an array
    std::string shortcut;  // menus: "^F", "{F6}", ...
    bool enabled = true;
    bool visible = true;
    bool multiLine = false; // text boxes
    // Multi-line text boxes, numbered as the old platform numbers them: 0
    // as the backend sees fit, 1 horizontal, 2 vertical, 3 both. A box
    // given bars but no horizontal one wraps its lines.
    int scrollBars = 0;
    bool multiSelect = false;       // list boxes
    int value = 0;                  // check box 0/1/2, option button 0/1
    std::vector<std::string> items; // list and combo boxes
    int interval = 0;               // timers
    std::string picture;            // name of a picture resource
    bool isDefault = false;         // command buttons: Enter clicks it
    bool cancel = false;            // command buttons: Esc clicks it
    bool autoSize = false;          // labels: sized to their caption
};

// The common case: name, kind, caption and geometry.
ControlDecl Decl(std::string name, ControlKind kind, std::string caption = {}, int left = 0,
                 int top = 0, int width = 0, int height = 0);

class Control {
public:
    Control(Form& form, const ControlDecl& decl, Hwnd hwnd);

    Form& form() const { return form_; }
    const std::string& name() const { return name_; }
    ControlKind kind() const { return kind_; }
    int index() const { return index_; }
    Hwnd hwnd() const { return hwnd_; }
    Control* container() const { return container_; }
    void setContainer(Control* c);
    // "name" or "name(index)".
    std::string displayName() const;

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& v);
    // Text boxes, combo boxes; for a list box the selected item.
    const std::string& text() const { return text_; }
    void setText(const std::string& v); // raises Change when it differs

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void move(int left, int top, int width, int height);

    const std::string& tag() const { return tag_; }
    void setTag(const std::string& v) { tag_ = v; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    bool visible() const { return visible_; }
    void setVisible(bool v);

    // Check box 0/1/2, option button 0/1. Setting it raises Click, and an
    // option button set to 1 clears its siblings in the same container.
    int value() const { return value_; }
    void setValue(int v);

    // Menus.
    const std::string& shortcut() const { return shortcut_; }
    bool checked() const { return checked_; }
    void setChecked(bool v);

    // Text box selection (0-based start, length).
    bool multiLine() const { return multiLine_; }
    int scrollBars() const { return scrollBars_; }
    int selStart() const { return selStart_; }
    int selLength() const { return selLength_; }
    void setSelection(int start, int length);
    std::string selText() const;
    void setSelText(const std::string& v);

    // List and combo boxes.
    const std::vector<std::string>& items() const { return items_; }
    void AddItem(const std::string& item, int at = -1);
    void RemoveItem(int at);
    void ClearItems();
    int listIndex() const { return listIndex_; }
    void setListIndex(int i); // raises Click
    bool multiSelect() const { return multiSelect_; }
    bool selected(int i) const;
    void setSelected(int i, bool v);

    // Timers: interval 0 stops it.
    int interval() const { return interval_; }
    void setInterval(int ms);
    bool timerEnabled() const { return timerEnabled_; }
    void setTimerEnabled(bool v);

    const std::string& picture() const { return picture_; }
    void setPicture(const std::string& v);

    // Picture boxes: what is drawn or loaded, top-left at the box's corner
    // (empty: nothing). The box shows it clipped to its size, on backColor.
    const Clipboard::Bitmap& image() const { return image_; }
    void setImage(Clipboard::Bitmap v);
    std::uint32_t backColor() const { return backColor_; } // 0xAARRGGBB
    // The box's surface as shown: its size in pixels, the image over backColor.
    Clipboard::Bitmap surface() const;

    // Drive, directory and file lists. Their items follow the file system:
    // a drive list the roots and mount points, a directory list the
    // subdirectories of its path (as full paths), a file list the names in
    // its path that match its pattern. An empty path is the current
    // directory. Setting the path raises Change.
    const std::string& path() const { return path_; }
    void setPath(const std::string& v);
    const std::string& pattern() const { return pattern_; }
    void setPattern(const std::string& v);
    // Lists the file system again (Refresh).
    void refreshListing();

    FontChoice& font() { return font_; }
    const FontChoice& font() const { return font_; }
    // Takes a font change into account (an auto-sized label grows with it).
    void fontChanged();

    // Command buttons: the one Enter clicks, the one Esc clicks.
    bool isDefault() const { return isDefault_; }
    void setDefault(bool v);
    bool cancel() const { return cancel_; }
    void setCancel(bool v);

    // Labels: width and height follow the caption and font, as the
    // screen measures them.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool v);

private:
    void changed();
    void fitToCaption();
    std::string listedDirectory() const;
    Form& form_;
    std::string name_;
    ControlKind kind_;
    int index_;
    Hwnd hwnd_;
    Control* container_ = nullptr;
    std::string caption_, text_, tag_, shortcut_, picture_, path_, pattern_ = "*.*";
    int left_, top_, width_, height_;
    bool enabled_, visible_, checked_ = false, multiLine_, multiSelect_;
    int scrollBars_ = 0;
    int value_;
    int selStart_ = 0, selLength_ = 0;
    std::vector<std::string> items_;
    std::vector<bool> selected_;
    int listIndex_ = -1;
    int interval_;
    bool timerEnabled_ = true;
    FontChoice font_;
    bool isDefault_ = false, cancel_ = false, autoSize_ = false;
    Clipboard::Bitmap image_;
    std::uint32_t backColor_ = 0xFFC0C0C0u;
};

} // namespace tk
