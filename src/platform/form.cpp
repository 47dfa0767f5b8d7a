#include "platform/form.h"

#include "platform/keys.h"
#include "platform/runtime.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk {

namespace {

// After the kind, the whole container chain is checked: an enabled text box inside a disabled or
// hidden picture box is refused.
bool TakesFocus(const Control& c) {
    switch (c.kind()) {
    case ControlKind::TextBox:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::CommandButton:
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
    case ControlKind::DriveList:
    case ControlKind::DirList:
    case ControlKind::FileList:
    case ControlKind::PictureBox:
        break;
    default:
        return false;
    }
    for (const Control* p = &c; p; p = p->container())
        if (!p->enabled() || !p->visible())
            return false;
    return true;
}

enum class EditKey { None, Cut, Copy, Paste };

// Modifiers are compared for equality, so Ctrl+Shift+C is not a copy key. Shift+Delete,
// Ctrl+Insert and Shift+Insert are a second set of keys for the same three actions.
EditKey EditKeyOf(const KeyStroke& k) {
    char ch = k.ch >= 'a' && k.ch <= 'z' ? static_cast<char>(k.ch - 'a' + 'A') : k.ch;
    if (k.modifiers == keymod::Ctrl && k.named == NamedKey::None) {
        if (ch == 'X')
            return EditKey::Cut;
        if (ch == 'C')
            return EditKey::Copy;
        if (ch == 'V')
            return EditKey::Paste;
    }
    if (k.modifiers == keymod::Shift && k.named == NamedKey::Delete)
        return EditKey::Cut;
    if (k.modifiers == keymod::Ctrl && k.named == NamedKey::Insert)
        return EditKey::Copy;
    if (k.modifiers == keymod::Shift && k.named == NamedKey::Insert)
        return EditKey::Paste;
    return EditKey::None;
}

// A text box's answer to the editing keys: an empty selection copies and
// cuts nothing, and leaves the clipboard as it was.
void TextBoxEditKey(Control& box, const KeyStroke& stroke) {
    Clipboard& clipboard = box.form().runtime().clipboard();
    switch (EditKeyOf(stroke)) {
    case EditKey::Cut:
        if (box.selLength() == 0)
            return;
        // The clipboard is filled first, since the next step replaces the selected text.
        clipboard.SetText(box.selText());
        box.setSelText("");
        return;
    case EditKey::Copy:
        if (box.selLength() > 0)
            clipboard.SetText(box.selText());
        return;
    case EditKey::Paste:
        box.setSelText(clipboard.GetText());
        return;
    case EditKey::None:
        return;
    }
}

} // namespace

// The base is initialised before the members, so Window gets the caption before it is moved into
// designCaption_.
Form::Form(Runtime& runtime, std::string name, std::string caption, std::string className)
    : Window(runtime.desktop(), std::move(className), caption), runtime_(runtime),
      name_(std::move(name)), designCaption_(std::move(caption)) {}

// Destroying a loaded form skips OnQueryUnload and OnUnload. The controls still exist here, as
// members are destroyed only after this body.
Form::~Form() {
    if (loaded_) {
        for (auto& c : controls_)
            if (c->kind() == ControlKind::Timer)
                runtime_.loop().DisarmTimer(*c);
        runtime_.formUnloaded(*this);
    }
}

Control& Form::add(const ControlDecl& decl) {
    // Kinds without a window get handle 0, which findByHwnd and ControlHwndAt pass over.
    Hwnd h = KindHasWindow(decl.kind) ? desktop().NewHandle() : 0;
    controls_.push_back(std::make_unique<Control>(*this, decl, h));
    Control& c = *controls_.back();
    // find sees only what has been added so far, so a container must be declared before the
    // controls in it.
    if (!decl.container.empty())
        c.setContainer(find(decl.container));
    if (loaded_ && !inLoad_)
        runtime_.controlsChanged(*this);
    return c;
}

void Form::remove(Control& control) {
    if (control.kind() == ControlKind::Timer)
        runtime_.loop().DisarmTimer(control);
    // Contained controls stay on the form without a container; their old pointer would dangle once
    // the control is erased.
    for (auto& c : controls_)
        if (c->container() == &control)
            c->setContainer(nullptr);
    if (activeControl_ == &control)
        activeControl_ = nullptr;
    // Destroys the control, so the caller's reference is dead from here on. Its handlers stay
    // under its name and would serve a new control of that name.
    std::erase_if(controls_,
                  [&](const std::unique_ptr<Control>& c) { return c.get() == &control; });
    if (loaded_)
        runtime_.controlsChanged(*this);
}

void Form::removeWhere(const std::function<bool(const Control&)>& which) {
    bool any = false;
    for (auto& c : controls_) {
        if (!which(*c))
            continue;
        any = true;
        if (c->kind() == ControlKind::Timer)
            runtime_.loop().DisarmTimer(*c);
        if (activeControl_ == c.get())
            activeControl_ = nullptr;
    }
    if (!any)
        return;
    for (auto& c : controls_)
        if (c->container() && which(*c->container()))
            c->setContainer(nullptr);
    std::erase_if(controls_, [&](const std::unique_ptr<Control>& c) { return which(*c); });
    if (loaded_)
        runtime_.controlsChanged(*this);
}

void Form::Load() {
    if (loaded_)
        return;
    // Set before Declare and the handlers run, so a nested Load returns at once instead of
    // clearing the controls again.
    loaded_ = true;
    inLoad_ = true;
    activeControl_ = nullptr;
    controls_.clear();
    // Handlers registered before Load are lost here, so they belong in Declare or later.
    handlers_.clear();
    setCaption(designCaption_);
    Declare();
    openWindow();
    runtime_.formLoaded(*this);
    // Each interval is set to the value it already has: the call is made for what the setter does
    // now that the form is loaded.
    for (auto& c : controls_)
        if (c->kind() == ControlKind::Timer && c->interval() > 0)
            c->setInterval(c->interval());
    OnLoad();
    inLoad_ = false;
}

void Form::Show(bool modal) {
    Load();
    if (!loaded_)
        return; // unloaded by its own Load handler
    // Modal from its first showing: its window is made a dialog at once,
    // not shown plain and then shown again as one.
    if (modal)
        modal_ = true;
    setVisibleFlag(true);
    if (!activeControl_) {
        // The first control that can take the focus has it, as at a form's first show.
        for (auto& c : controls_)
            if (TakesFocus(*c)) {
                // Set directly, so this first focus fires no GotFocus.
                activeControl_ = c.get();
                break;
            }
    }
    desktop().Activate(*this);
    OnActivate();
    if (!modal)
        return;
    // A modal Show returns to its caller only when this loop ends.
    runtime_.loop().RunModal(*this);
    modal_ = false;
}

// The form stays loaded and keeps its controls. If it was active, the first other visible window
// in the desktop's list is activated; with none, no activation is made.
void Form::Hide() {
    if (!loaded_)
        return;
    setVisibleFlag(false);
    if (desktop().active() == this) {
        for (Window* w : desktop().windows())
            if (w != this && w->visible()) {
                desktop().Activate(*w);
                break;
            }
    }
}

// Either handler can refuse by setting cancel, and the result is then false with the form still
// open. A form that is not loaded counts as done. The controls remain in controls_ until the next
// Load clears them.
bool Form::Unload(UnloadMode mode) {
    if (!loaded_)
        return true;
    bool cancel = false;
    OnQueryUnload(cancel, mode);
    if (cancel)
        return false;
    OnUnload(cancel);
    if (cancel)
        return false;
    for (auto& c : controls_)
        if (c->kind() == ControlKind::Timer)
            runtime_.loop().DisarmTimer(*c);
    // Cleared before the window closes, so ControlChanged and OnSizeChanged ignore whatever
    // closing sets off.
    loaded_ = false;
    activeControl_ = nullptr;
    closeWindow();
    runtime_.formUnloaded(*this);
    return true;
}

// A negative index takes the first control of that name; otherwise the index must match exactly.
Control* Form::find(const std::string& name, int index) const {
    for (auto& c : controls_)
        if (EqualsNoCase(c->name(), name) && (index < 0 || c->index() == index))
            return c.get();
    return nullptr;
}

Control& Form::ctl(const std::string& name, int index) const {
    Control* c = find(name, index);
    if (!c)
        throw BasicError(730, "Control '" + name + "' not found on " + name_);
    return *c;
}

Control* Form::findByHwnd(Hwnd hwnd) const {
    if (hwnd == 0)
        return nullptr;
    for (auto& c : controls_)
        if (c->hwnd() == hwnd)
            return c.get();
    return nullptr;
}

Hwnd Form::ControlHwndAt(Point p) const {
    const Desktop& d = desktop();
    // Searched from the last added, so where two controls overlap the later one wins.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        const Control& c = **it;
        if (c.hwnd() == 0)
            continue;
        int left = this->left() + c.left(), top = this->top() + c.top();
        bool shown = c.visible();
        // Positions are relative to the container, so offsets are summed in twips before the
        // division. With 15 twips per pixel, a form at 1500 and a control at 300 give 1800, pixel
        // 120.
        for (const Control* box = c.container(); box; box = box->container()) {
            left += box->left();
            top += box->top();
            shown = shown && box->visible();
        }
        if (!shown)
            continue;
        int x = left / d.twipsPerPixelX(), y = top / d.twipsPerPixelY();
        // The right and bottom edges are exclusive: a control 10 pixels wide at x = 120 covers 120
        // to 129.
        if (p.x >= x && p.y >= y && p.x < x + c.width() / d.twipsPerPixelX() &&
            p.y < y + c.height() / d.twipsPerPixelY())
            return c.hwnd();
    }
    return 0;
}

void Form::on(const std::string& controlName, Event event, Handler handler) {
    // The lower-cased name makes lookups ignore case. The index is not in the key, so controls
    // sharing a name share a handler, and a second registration replaces the first.
    handlers_[{LCase(controlName), event}] = std::move(handler);
}

void Form::Fire(Control& control, Event event, EventArgs& args) {
    Runtime::Action action(runtime_);
    if (event == Event::GotFocus)
        activeControl_ = &control;
    OnEvent(control, event, args);
}

void Form::Fire(Control& control, Event event) {
    EventArgs args;
    Fire(control, event, args);
}

void Form::SetFocus(Control& control) {
    if (!loaded_ || !TakesFocus(control))
        Raise(err::InvalidProcedureCall);
    if (activeControl_ == &control)
        return;
    Control* before = activeControl_;
    // Moved before either event, so the LostFocus handler already finds the new control active.
    activeControl_ = &control;
    if (before)
        Fire(*before, Event::LostFocus);
    Fire(control, Event::GotFocus);
    ControlChanged(control);
}

void Form::OnEvent(Control& control, Event event, EventArgs& args) {
    auto it = handlers_.find({LCase(control.name()), event});
    if (it != handlers_.end())
        it->second(control, args);
}

void Form::UserClick(Control& control) {
    if (!control.enabled() || !control.visible())
        return;
    switch (control.kind()) {
    case ControlKind::CheckBox:
        // A value of 1 becomes 0, and anything else, such as 2, becomes 1.
        control.setValue(control.value() == 1 ? 0 : 1);
        break;
    case ControlKind::OptionButton:
        // A button that is already on keeps its value and only fires Click.
        if (control.value())
            Fire(control, Event::Click);
        else
            control.setValue(1);
        break;
    default:
        Fire(control, Event::Click);
        break;
    }
}

void Form::UserType(Control& control, const std::string& text) {
    if (!control.enabled())
        return;
    control.setText(text);
}

void Form::UserChoose(Control& control, int index) {
    if (!control.enabled())
        return;
    if (control.multiSelect()) {
        // Flips this one entry; the Click is fired here explicitly, unlike in the single-choice
        // path below.
        control.setSelected(index, !control.selected(index));
        Fire(control, Event::Click);
        return;
    }
    control.setListIndex(index);
}

void Form::UserDblClick(Control& control) {
    if (control.enabled() && control.visible())
        Fire(control, Event::DblClick);
}

void Form::UserClose() {
    Unload(UnloadMode::FormControlMenu);
}

bool Form::UserKey(int keyAscii) {
    if (keyAscii != 13 && keyAscii != 27)
        return false;
    for (const auto& c : controls_) {
        if (c->kind() != ControlKind::CommandButton)
            continue;
        if (!(keyAscii == 13 ? c->isDefault() : c->cancel()))
            continue;
        bool shown = c->visible() && c->enabled();
        for (const Control* box = c->container(); box && shown; box = box->container())
            shown = box->visible() && box->enabled();
        // The first button with the matching flag decides: if it or a container is hidden or
        // disabled, the key is not taken and no later button is tried.
        if (!shown)
            return false;
        UserClick(*c);
        return true;
    }
    return false;
}

void Form::OnKeys(const std::vector<KeyStroke>& strokes) {
    for (const KeyStroke& stroke : strokes) {
        // Checked for each stroke, since a handler run by an earlier one may have unloaded the
        // form.
        if (!loaded_)
            return;
        bool plain = stroke.modifiers == 0;
        // A menu shortcut comes first, so it wins over the default and cancel buttons and over
        // text box editing.
        if (Control* menu = MenuForShortcut(stroke))
            Fire(*menu, Event::Click);
        else if (plain && stroke.named == NamedKey::Enter && UserKey(13))
            continue;
        else if (plain && stroke.named == NamedKey::Escape && UserKey(27))
            continue;
        else if (activeControl_ && activeControl_->kind() == ControlKind::TextBox &&
                 activeControl_->enabled())
            TextBoxEditKey(*activeControl_, stroke);
    }
}

Control* Form::MenuForShortcut(const KeyStroke& stroke) const {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (const auto& c : controls_) {
        if (c->kind() != ControlKind::Menu || c->shortcut().empty())
            continue;
        bool usable = true;
        // A shortcut is dead while its menu item or a menu above it is disabled or hidden.
        for (const Control* m = c.get(); m; m = m->container())
            usable = usable && m->enabled() && m->visible();
        if (!usable)
            continue;
        std::vector<KeyStroke> keys;
        try {
            keys = ParseKeys(c->shortcut());
        } catch (const BasicError&) {
            // A shortcut text that does not parse is passed over, so the other menus still get
            // their turn.
            continue;
        }
        // Only single-stroke shortcuts can match. Letter case is ignored, while the named key and
        // the modifiers must be equal.
        if (keys.size() == 1 && keys[0].named == stroke.named &&
            keys[0].modifiers == stroke.modifiers && upper(keys[0].ch) == upper(stroke.ch))
            return c.get();
    }
    return nullptr;
}

void Form::attachDialog(const std::string& controlName, CommonDialog& dialog) {
    // Only the address is kept, so the dialog must live as long as it can be looked up here.
    dialogs_[controlName] = &dialog;
}

CommonDialog* Form::commonDialog(const std::string& controlName) const {
    for (const auto& [name, dialog] : dialogs_)
        if (EqualsNoCase(name, controlName))
            return dialog;
    return nullptr;
}

void Form::ControlChanged(Control& control) {
    // Changes made before loading or after unloading are not passed to the runtime.
    if (loaded_)
        runtime_.controlChanged(control);
}

void Form::OnSizeChanged() {
    // Size changes during Load, including those made in OnLoad, do not call OnResize.
    if (loaded_ && !inLoad_)
        OnResize();
}

} // namespace tk
