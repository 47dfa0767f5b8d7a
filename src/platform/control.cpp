#include "platform/control.h"

#include <algorithm>
#include <filesystem>

#include "files/drives.h"
#include "files/file_system.h"
#include "files/path.h"
#include "files/std_path.h"
#include "platform/form.h"
#include "platform/runtime.h"
#include "text/basic_error.h"
#include "text/control_key.h"

namespace tk {

// The list kinds are spelled differently from their enumerators: DriveList gives "DriveListBox".
const char* KindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::TextBox:
        return "TextBox";
    case ControlKind::Label:
        return "Label";
    case ControlKind::CheckBox:
        return "CheckBox";
    case ControlKind::OptionButton:
        return "OptionButton";
    case ControlKind::Frame:
        return "Frame";
    case ControlKind::CommandButton:
        return "CommandButton";
    case ControlKind::ComboBox:
        return "ComboBox";
    case ControlKind::ListBox:
        return "ListBox";
    case ControlKind::PictureBox:
        return "PictureBox";
    case ControlKind::Image:
        return "Image";
    case ControlKind::DriveList:
        return "DriveListBox";
    case ControlKind::DirList:
        return "DirListBox";
    case ControlKind::FileList:
        return "FileListBox";
    case ControlKind::Timer:
        return "Timer";
    case ControlKind::CommonDialog:
        return "CommonDialog";
    case ControlKind::Panel:
        return "Panel";
    case ControlKind::Menu:
        return "Menu";
    }
    return "Control";
}

// Kinds without a window are named and the rest fall to default, so a new kind counts as having
// one until it is added here.
bool KindHasWindow(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label:
    case ControlKind::Image:
    case ControlKind::Timer:
    case ControlKind::CommonDialog:
    case ControlKind::Menu:
        return false;
    default:
        return true;
    }
}

bool KindIsContainer(ControlKind kind) {
    return kind == ControlKind::Frame || kind == ControlKind::Panel ||
           kind == ControlKind::PictureBox;
}

// Fields not passed in keep the defaults of ControlDecl, such as index -1, enabled and visible.
// Change them on the result before the control is built, since the constructor copies them.
ControlDecl Decl(std::string name, ControlKind kind, std::string caption, int left, int top,
                 int width, int height) {
    ControlDecl d;
    d.name = std::move(name);
    d.kind = kind;
    d.caption = std::move(caption);
    d.left = left;
    d.top = top;
    d.width = width;
    d.height = height;
    return d;
}

Control::Control(Form& form, const ControlDecl& d, Hwnd hwnd)
    : form_(form), name_(d.name), kind_(d.kind), index_(d.index), hwnd_(hwnd), tag_(d.tag),
      shortcut_(d.shortcut), picture_(d.picture), left_(d.left), top_(d.top), width_(d.width),
      height_(d.height), enabled_(d.enabled), visible_(d.visible), multiLine_(d.multiLine),
      multiSelect_(d.multiSelect), scrollBars_(d.scrollBars), value_(d.value), items_(d.items),
      selected_(d.items.size(), false), interval_(d.interval), isDefault_(d.isDefault),
      cancel_(d.cancel), autoSize_(d.autoSize) {
    if (kind_ == ControlKind::TextBox || kind_ == ControlKind::ComboBox)
        text_ = d.caption;
    else
        caption_ = d.caption;
    refreshListing();
}

std::string Control::listedDirectory() const {
    if (!path_.empty())
        return form_.runtime().files().Resolve(path_);
    // The run time's current directory (a project's folder once the IDE
    // opened one), else the process's.
    if (!form_.runtime().currentDirectory().empty())
        return form_.runtime().currentDirectory();
    std::error_code ec;
    return Utf8Path(std::filesystem::current_path(ec));
}

// The new list is built aside and stored after the try block, so a BasicError doesn't leave stale
// entries behind. No changed() is sent from here; setPath and setPattern send it afterwards.
void Control::refreshListing() {
    std::vector<std::string> names;
    try {
        switch (kind_) {
        case ControlKind::DriveList:
            names = FileSystemRoots();
            break;
        case ControlKind::DirList: {
            std::string dir = listedDirectory();
            for (const auto& sub : form_.runtime().files().ListDirectories(dir))
                names.push_back(JoinPath(dir, sub));
            break;
        }
        case ControlKind::FileList:
            names = form_.runtime().files().List(listedDirectory(), pattern_);
            break;
        // Leaving here keeps the items and selection of ordinary list and combo boxes.
        default:
            return;
        }
    } catch (const BasicError&) {
        // A directory that is gone lists nothing.
    }
    items_ = std::move(names);
    selected_.assign(items_.size(), false);
    listIndex_ = -1;
}

std::string Control::displayName() const {
    return ControlKey(name_, index_);
}

void Control::changed() {
    form_.ControlChanged(*this);
}

void Control::setContainer(Control* c) {
    if (c == container_)
        return;
    container_ = c;
    changed();
}

void Control::setCaption(const std::string& v) {
    if (v == caption_)
        return;
    caption_ = v;
    // Fitting comes before changed(), so a view following the notice sees the new caption and size
    // together.
    if (autoSize_)
        fitToCaption();
    changed();
}

// The measured extent is scaled from pixels to twips: at 15 twips per pixel, 40 by 13 becomes 600
// by 195. The size is written without a notice, so callers send changed() afterwards.
void Control::fitToCaption() {
    TextExtent e = form_.runtime().screen().MeasureText(caption_, font_);
    const Desktop& d = form_.desktop();
    width_ = e.width * d.twipsPerPixelX();
    height_ = e.height * d.twipsPerPixelY();
}

// font() hands out a mutable reference, so the control can't notice an edit by itself. Call this
// after changing the font.
void Control::fontChanged() {
    if (autoSize_)
        fitToCaption();
    changed();
}

void Control::setAutoSize(bool v) {
    autoSize_ = v;
    if (v)
        fitToCaption();
    changed();
}

void Control::setDefault(bool v) {
    if (v == isDefault_)
        return;
    // Only one button of a form is the default.
    if (v)
        for (const auto& c : form_.controls())
            if (c.get() != this && c->isDefault_) {
                // The button losing the role gets its own notice, as the changed() below covers
                // just this control.
                c->isDefault_ = false;
                c->changed();
            }
    isDefault_ = v;
    changed();
}

// Follows the same scheme as setDefault: turning it on first clears any other holder in the form,
// turning it off touches this control alone.
void Control::setCancel(bool v) {
    if (v == cancel_)
        return;
    if (v)
        for (const auto& c : form_.controls())
            if (c.get() != this && c->cancel_) {
                c->cancel_ = false;
                c->changed();
            }
    cancel_ = v;
    changed();
}

// Equal text returns early, so a Change handler that writes the same text back doesn't start a
// loop.
void Control::setText(const std::string& v) {
    if (v == text_)
        return;
    text_ = v;
    // A caret beyond the end would make substr in selText throw. With selStart_ 8 and a new text
    // of 5 bytes, it becomes 5.
    if (selStart_ > static_cast<int>(text_.size()))
        selStart_ = static_cast<int>(text_.size());
    selLength_ = 0;
    changed();
    form_.Fire(*this, Event::Change);
}

void Control::move(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    changed();
}

void Control::setEnabled(bool v) {
    if (v == enabled_)
        return;
    enabled_ = v;
    changed();
}

void Control::setVisible(bool v) {
    if (v == visible_)
        return;
    visible_ = v;
    changed();
}

// Click depends on the kind: an option button fires it when turned on, a check box on each change
// of value, other kinds not at all.
void Control::setValue(int v) {
    if (kind_ == ControlKind::OptionButton) {
        // Any nonzero value means on. Normalizing before the comparison makes 5 a no-op on a
        // button already at 1.
        v = v ? 1 : 0;
        if (v == value_)
            return;
        value_ = v;
        if (v) {
            // The group is the option buttons with the same container_, null included. They are
            // cleared without a Click of their own and before this button's Click, so its handler
            // finds them off.
            for (auto& other : form_.controls())
                if (other.get() != this && other->kind_ == ControlKind::OptionButton &&
                    other->container_ == container_ && other->value_) {
                    other->value_ = 0;
                    other->changed();
                }
        }
        changed();
        if (v)
            form_.Fire(*this, Event::Click);
        return;
    }
    if (v == value_)
        return;
    value_ = v;
    changed();
    if (kind_ == ControlKind::CheckBox)
        form_.Fire(*this, Event::Click);
}

void Control::setChecked(bool v) {
    if (v == checked_)
        return;
    checked_ = v;
    changed();
}

void Control::setSelection(int start, int length) {
    int size = static_cast<int>(text_.size());
    // start is clamped first because the room for length depends on it: in a text of 5 bytes,
    // start 3 and length 10 become 3 and 2.
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    selStart_ = start;
    selLength_ = length;
    changed();
}

std::string Control::selText() const {
    return text_.substr(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_));
}

void Control::setSelText(const std::string& v) {
    std::string t = text_;
    t.replace(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_), v);
    // Computed before setText, which may clamp selStart_. In "abcdef" with start 4 and length 2,
    // inserting "x" gives "abcdx" and caret 5.
    int caret = selStart_ + static_cast<int>(v.size());
    setText(t);
    selStart_ = caret;
    selLength_ = 0;
    changed();
}

// A position that is negative or past the end appends; RemoveItem raises an error for one out of
// range.
void Control::AddItem(const std::string& item, int at) {
    if (at < 0 || at > static_cast<int>(items_.size()))
        at = static_cast<int>(items_.size());
    items_.insert(items_.begin() + at, item);
    selected_.insert(selected_.begin() + at, false);
    // Keeps the same item current: with listIndex_ 2, an insert at 1 makes it 3. -1 stays, since
    // at is not negative by now.
    if (listIndex_ >= at)
        ++listIndex_;
    changed();
}

void Control::RemoveItem(int at) {
    if (at < 0 || at >= static_cast<int>(items_.size()))
        Raise(err::InvalidProcedureCall);
    items_.erase(items_.begin() + at);
    selected_.erase(selected_.begin() + at);
    // Removing the current item leaves none current; removing an earlier one shifts the index, so
    // 3 becomes 2 when item 1 goes.
    if (listIndex_ == at)
        listIndex_ = -1;
    else if (listIndex_ > at)
        --listIndex_;
    changed();
}

void Control::ClearItems() {
    items_.clear();
    selected_.clear();
    listIndex_ = -1;
    if (kind_ == ControlKind::ListBox)
        text_.clear();
    changed();
}

// -1 is allowed and means no current item. The index isn't compared with the old one, so choosing
// the same item again still fires Click.
void Control::setListIndex(int i) {
    if (i < -1 || i >= static_cast<int>(items_.size()))
        Raise(err::InvalidProcedureCall);
    listIndex_ = i;
    // With multiSelect_ the flags are independent of the index and are left to setSelected.
    if (i >= 0 && !multiSelect_) {
        std::fill(selected_.begin(), selected_.end(), false);
        selected_[static_cast<std::size_t>(i)] = true;
    }
    // The text is assigned without setText, so a choice raises Click but no Change.
    std::string newText = i >= 0 ? items_[static_cast<std::size_t>(i)] : std::string();
    if (kind_ == ControlKind::ComboBox) {
        if (newText != text_) {
            text_ = newText;
        }
    } else {
        text_ = newText;
    }
    changed();
    form_.Fire(*this, Event::Click);
}

// An index out of range reads as false here, while setSelected raises an error.
bool Control::selected(int i) const {
    return i >= 0 && i < static_cast<int>(selected_.size()) &&
           selected_[static_cast<std::size_t>(i)];
}

void Control::setSelected(int i, bool v) {
    if (i < 0 || i >= static_cast<int>(selected_.size()))
        Raise(err::InvalidProcedureCall);
    selected_[static_cast<std::size_t>(i)] = v;
    changed();
}

void Control::setInterval(int ms) {
    // A negative interval becomes 0, which disarms the timer. Until the form is loaded the value
    // is just stored.
    interval_ = ms < 0 ? 0 : ms;
    if (!form_.loaded())
        return;
    if (interval_ > 0 && timerEnabled_)
        form_.runtime().loop().ArmTimer(*this, interval_);
    else
        form_.runtime().loop().DisarmTimer(*this);
}

// Reuses setInterval so that arming is decided in one place; switching off keeps the interval for
// later.
void Control::setTimerEnabled(bool v) {
    timerEnabled_ = v;
    setInterval(interval_);
}

void Control::setPicture(const std::string& v) {
    picture_ = v;
    changed();
}

void Control::setImage(Clipboard::Bitmap v) {
    image_ = std::move(v);
    changed();
}

Clipboard::Bitmap Control::surface() const {
    const Desktop& desktop = form_.runtime().desktop();
    Clipboard::Bitmap out;
    // The inner max prevents division by zero, and the outer one gives even a box of size 0 one
    // pixel.
    out.width = std::max(1, width_ / std::max(1, desktop.twipsPerPixelX()));
    out.height = std::max(1, height_ / std::max(1, desktop.twipsPerPixelY()));
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, backColor_);
    const int w = std::min(out.width, image_.width), h = std::min(out.height, image_.height);
    // A buffer shorter than its stated size would be read past its end below, so the plain back
    // colour is returned.
    if (image_.pixels.size() < static_cast<std::size_t>(image_.width) * image_.height)
        return out;
    // The image over the (opaque) back colour, by its alpha.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t over = image_.pixels[static_cast<std::size_t>(y) * image_.width + x];
            std::uint32_t& dst = out.pixels[static_cast<std::size_t>(y) * out.width + x];
            unsigned a = over >> 24;
            auto mix = [&](int shift) {
                unsigned o = over >> shift & 0xFF, u = dst >> shift & 0xFF;
                // Adding 127 rounds the division to the nearest value. A channel of 255 at alpha
                // 128 over 192 gives (32640 + 24384 + 127) / 255 = 224.
                return ((o * a + u * (255 - a) + 127) / 255) << shift;
            };
            dst = 0xFF000000u | mix(16) | mix(8) | mix(0);
        }
    return out;
}

void Control::setPath(const std::string& v) {
    if (v == path_)
        return;
    path_ = v;
    // Listing comes before Change, so the handler finds the items of the new path.
    refreshListing();
    changed();
    form_.Fire(*this, Event::Change);
}

// Setting the same pattern lists again, and no Change is raised.
void Control::setPattern(const std::string& v) {
    pattern_ = v;
    refreshListing();
    changed();
}

} // namespace tk
