#pragma once
// A form of the run time: a top-level window that declares its controls and
// answers their events. Subclasses declare controls in Declare(), which runs
// at every load (an unloaded form comes back with its designed state), and
// override the form events they need.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/desktop.h"
#include "platform/window.h"

namespace tk {

class Runtime;
class CommonDialog;

// Why a form is being unloaded, as QueryUnload reports it.
enum class UnloadMode { FormControlMenu = 0, FormCode = 1, AppWindows = 2, TaskManager = 3 };

class Form : public Window {
public:
    Form(Runtime& runtime, std::string name, std::string caption = {},
         std::string className = "ThunderForm");
    ~Form() override;

    Runtime& runtime() const { return runtime_; }
    const std::string& name() const { return name_; }

    // Lifecycle, as the Basic statements do it.
    void Load(); // no-op when loaded
    void Show(bool modal = false);
    void Hide();
    bool Unload(UnloadMode mode = UnloadMode::FormCode); // false when cancelled
    bool loaded() const { return loaded_; }
    bool modal() const { return modal_; }

    // Controls, in declaration order.
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    Control* find(const std::string& name, int index = -1) const; // any case
    Control& ctl(const std::string& name, int index = -1) const;  // error 730-style when absent
    Control* findByHwnd(Hwnd hwnd) const;
    // The windowed control under a screen point (pixels): the last declared
    // visible one that covers it, containers' offsets included; 0 for none.
    Hwnd ControlHwndAt(Point pixels) const;

    // Event handlers registered by name; Declare() registers them.
    using Handler = std::function<void(Control&, EventArgs&)>;
    void on(const std::string& controlName, Event event, Handler handler);

    // Delivers an event to the form (used by the run time and the views).
    void Fire(Control& control, Event event, EventArgs& args);
    void Fire(Control& control, Event event);

    // What a user does: the scripted user and the Qt views call these.
    void UserClick(Control& control);
    void UserType(Control& control, const std::string& text); // replaces the text
    void UserChoose(Control& control, int index);             // list or combo item
    void UserDblClick(Control& control);
    void UserClose(); // the control menu's Close
    // Enter or Esc that no control took: clicks the default button (13) or
    // the cancel button (27) when it is there, enabled and visible. False
    // when nothing answered the key.
    bool UserKey(int keyAscii);

    void RequestClose() override { UserClose(); }
    // Keystrokes sent to the form: a menu line's shortcut clicks it; Enter
    // and Esc reach the default and cancel buttons; the rest edit the
    // focused text box.
    void OnKeys(const std::vector<KeyStroke>& strokes) override;
    // The enabled menu line whose shortcut is this stroke, if any.
    Control* MenuForShortcut(const KeyStroke& stroke) const;

    // The control with the focus (Basic's ActiveControl), or null. Keys no
    // menu line takes go to it: a text box answers the editing keys
    // (Ctrl+X, Ctrl+C, Ctrl+V and their Shift/Ctrl+Insert, Shift+Delete
    // forms) with the clipboard, as a real one does.
    Control* activeControl() const { return activeControl_; }
    // Basic's SetFocus: LostFocus on the old control, GotFocus on the new.
    // Error 5 for a control that cannot take the focus.
    void SetFocus(Control& control);

    // A common dialog control keeps its properties in a CommonDialog the
    // form class owns; the class names it here under the control's name so
    // tools (scenario dumps) can read it.
    void attachDialog(const std::string& controlName, CommonDialog& dialog);
    CommonDialog* commonDialog(const std::string& controlName) const;

    // Tells the views a control changed.
    void ControlChanged(Control& control);

    // Adds a control (at load, or later for controls made at run time);
    // removes one made at run time.
    Control& add(const ControlDecl& decl);
    void remove(Control& control);
    // Removes every control `which` picks, in one pass.
    void removeWhere(const std::function<bool(const Control&)>& which);

protected:
    virtual void Declare() {}
    virtual void OnLoad() {}
    virtual void OnActivate() {}
    virtual void OnResize() {}
    virtual void OnQueryUnload(bool& cancel, UnloadMode mode) {
        (void)cancel;
        (void)mode;
    }
    virtual void OnUnload(bool& cancel) { (void)cancel; }
    virtual void OnEvent(Control& control, Event event, EventArgs& args);

    void OnSizeChanged() override;

private:
    friend class Runtime;
    Runtime& runtime_;
    std::string name_;
    std::string designCaption_;
    bool loaded_ = false;
    bool modal_ = false;
    bool inLoad_ = false;
    std::vector<std::unique_ptr<Control>> controls_;
    std::map<std::pair<std::string, Event>, Handler> handlers_;
    std::map<std::string, CommonDialog*> dialogs_;
    Control* activeControl_ = nullptr;
};

} // namespace tk
