#pragma once
// The add-in's program-wide state: one object per running add-in, so every
// test gets a fresh one. Each feature keeps its own state in it through
// state<T>(), a slot of the feature's own type created on first use, and
// its windows through toolWindow<F>().

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "addin/command_row.h"
#include "addin/settings.h"
#include "platform/desktop.h"

namespace tk {

class Runtime;
class Form;
class FrmTimer;
namespace host {
class Application;
}

struct AddInPaths {
    std::string appDir;     // the program's own directory (settings, help file)
    std::string windowsDir; // where VB.INI lives
};

// The work the polling timer's next tick runs. The codes are the ones the
// state dump has always shown; None shares Comment's, harmless because the
// timer ticks only when a command starts it.
enum class Pending : int {
    None = 0,
    Comment = 0,
    Uncomment = 1,
    Indent = 2,
    Concatenate = 3,
    CloseNextWindow = 35
};

class AddIn {
public:
    AddIn(Runtime& runtime, AddInPaths paths);
    ~AddIn();
    AddIn(const AddIn&) = delete;
    AddIn& operator=(const AddIn&) = delete;

    Runtime& runtime;
    const AddInPaths paths;

    host::Application* VBInstance = nullptr;
    // The menu lines and toolbar buttons, set by the connector.
    std::span<const CommandRow> commands;
    const std::string CrLf = "\r\n";
    Pending PendingAction = Pending::None;
    std::string VBWindowCaption;
    Hwnd VBWindowHandle = 0;
    std::vector<Hwnd> WindowList; // WindowList[0] is the first window found
    Hwnd WindowCursor = 0;
    std::string ProjectFileName;
    bool TimerLoaded = false;

    // The settings file's values, read at connect time.
    SettingsValues settings;

    int WindowCount() const { return static_cast<int>(WindowList.size()); }

    // The hidden polling-timer window, created by PrepareCommand.
    std::unique_ptr<FrmTimer> frmTimer;
    // Tool windows by name ("frmAbout", "frmTAB2", ...), created by the
    // features that show them.
    std::map<std::string, std::unique_ptr<Form>> windows;
    template <class F> F* window(const std::string& name) {
        auto it = windows.find(name);
        return it == windows.end() ? nullptr : dynamic_cast<F*>(it->second.get());
    }
    // The tool window of that name, made from `args` on first use. It stays
    // (loaded or not) as long as the add-in.
    template <class F, class... Args> F& toolWindow(const std::string& name, Args&&... args) {
        auto& slot = windows[name];
        if (!slot)
            slot = std::make_unique<F>(std::forward<Args>(args)...);
        F* window = dynamic_cast<F*>(slot.get());
        if (!window)
            throw std::logic_error("tool window " + name + " is of another class");
        return *window;
    }

    // A tool window the disconnect unloads while `loaded`, a flag of its
    // feature's state, is set; the feature says so when it makes the window.
    void unloadAtDisconnect(const std::string& name, const bool& loaded) {
        unloadAtDisconnect_[name] = &loaded;
    }
    // The disconnect's part: those windows in name order, each failure
    // ignored so the others still go.
    void UnloadToolWindows();

    // The work the polling timer runs for each PendingAction value.
    std::map<Pending, std::function<void()>> deferredWork;
    // Opens the editor window on a module at a procedure (the editor's
    // flow, given here so the Code Finder reaches it without linking it).
    std::function<void(const std::string& path, const std::string& procedure)> openEditorAt;

    std::string settingsPath() const; // tinkerly.ini in the program's directory
    std::string helpPath() const;     // tinkerly.hlp in the program's directory
    std::string vbIniPath() const;    // VB.INI in the Windows directory

    // A feature's own state, created on first use.
    template <class T> T& state() {
        auto& slot = states_[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_unique<Holder<T>>();
        return static_cast<Holder<T>*>(slot.get())->value;
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T> struct Holder : HolderBase { T value; };
    std::map<std::type_index, std::unique_ptr<HolderBase>> states_;
    std::map<std::string, const bool*> unloadAtDisconnect_;
};

} // namespace tk
