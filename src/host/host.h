#pragma once
// The IDE's object model as the add-in calls it: application, project,
// active form, selected controls, properties by name, the add-in menu with
// its submenus and lines. Operations fail by raising BasicError. Property
// values travel as text, the way the add-in uses them ("1200", "True").
//
// Lifetimes: objects are handed out by reference and owned by the host.
// A Form* from ActiveForm() stays valid until ActiveForm() is next called
// while another designer is active, or the project is reopened. The
// controls of its SelectedControls() stay valid as long as that Form,
// even after the selection changes; a Property (and its Members()) as long
// as its control. The Project* and the menu objects live as long as the
// IDE (a removed SubMenu ends with its removal).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tk::host {

class PropertyCollection;

class Property {
public:
    virtual ~Property() = default;
    virtual std::string Value() const = 0;
    virtual void SetValue(const std::string& value) = 0;
    // For "Font": the group's own property collection; raises otherwise.
    virtual PropertyCollection& Members() = 0;
};

class PropertyCollection {
public:
    virtual ~PropertyCollection() = default;
    // Raises an error when there is no property of that name.
    virtual Property& Item(const std::string& name) = 0;
};

class Control {
public:
    virtual ~Control() = default;
    virtual PropertyCollection& Properties() = 0;
};

class ControlCollection {
public:
    virtual ~ControlCollection() = default;
    virtual int Count() const = 0;
    virtual Control& Item(int i) = 0; // 0-based
};

class Form {
public:
    virtual ~Form() = default;
    virtual ControlCollection& SelectedControls() = 0;
};

class Project {
public:
    virtual ~Project() = default;
    virtual std::string FileName() const = 0;
    virtual std::string AddFile(const std::string& path) = 0;
    // The form whose designer is active; nullptr when none is.
    virtual Form* ActiveForm() = 0;
};

// What a menu line calls when it is chosen.
class ClickHandler {
public:
    virtual ~ClickHandler() = default;
    virtual void AfterClick() = 0;
};

class SubMenu;

class MenuLine {
public:
    virtual ~MenuLine() = default;
    virtual std::int32_t ConnectEvents(ClickHandler& handler) = 0;
    virtual void DisconnectEvents(std::int32_t connection) = 0;
};

class MenuItems {
public:
    virtual ~MenuItems() = default;
    virtual MenuLine& AddMenuLine(const std::string& caption) = 0;
    virtual SubMenu& AddSubMenu(const std::string& caption) = 0;
    virtual void Remove(SubMenu& submenu) = 0;
};

class SubMenu {
public:
    virtual ~SubMenu() = default;
    virtual MenuItems& Items() = 0;
};

// A setting an add-in lets the user change on the IDE's Tools > Options
// (the substitute IDE's own extension of the object model): `set` returns
// "" when it took the value, else why it refused it.
struct Option {
    std::string caption;
    std::function<std::string()> get;
    std::function<std::string(const std::string&)> set;
};

class Application {
public:
    virtual ~Application() = default;
    // The add-in named `owner` offers these settings (replacing any it
    // offered before), and takes them back.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): an IDE keeps the list it is given
    virtual void AddOptions(const std::string& owner, std::vector<Option> options) {
        (void)owner;
        (void)options;
    }
    virtual void RemoveOptions(const std::string& owner) { (void)owner; }
    // nullptr when no project is open.
    virtual Project* ActiveProject() = 0;
    virtual SubMenu& AddInMenu() = 0;
    // Reloads the project from its saved files; raises for a project that
    // was never saved.
    virtual void ReopenProject(bool discardChanges, const std::string& name) = 0;
};

} // namespace tk::host

namespace tk::host {

// An add-in server as the IDE's add-in manager sees it.
class AddInServer {
public:
    virtual ~AddInServer() = default;
    virtual void ConnectAddIn(Application& application) = 0;
    virtual void DisconnectAddIn(int mode) = 0;
};

} // namespace tk::host
