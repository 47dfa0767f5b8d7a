#pragma once
// The project the IDE has open: its files as the project window lists
// them, each module's code and each form's design, read from and saved to
// real files.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text/control_key.h"

namespace tk {
class FileSystem;
}

namespace tk::ide {

// One control of a designed form (or the form itself), as the designer and
// the host interface see it.
struct DesignControl {
    std::string name;
    int index = -1;
    // How the designer and the host name one control: "Name", or
    // "Name(3)" for an element of a control array.
    std::string key() const { return ControlKey(name, index); }
    std::string className; // "VB.CommandButton", "CommandButton" in old files
    std::string parent;    // the containing control's name; "" for the form
    int left = 0, top = 0, width = 0, height = 0;
    std::string caption;
};

class DesignForm {
public:
    virtual ~DesignForm() = default;
    virtual std::string name() const = 0;
    virtual std::string caption() const = 0;
    // The form's client size in twips.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Every control but the form itself, in file order; menus included.
    virtual std::vector<DesignControl> controls() const = 0;
    virtual bool hasControl(const std::string& name) const = 0;
    // Property values as text without quotes ("1200", "Form1", "True");
    // raises error 438-style when the control has no such property.
    // A control is named by its key (see DesignControl); "" is the form.
    virtual std::string property(const std::string& control, const std::string& name) const = 0;
    virtual void setProperty(const std::string& control, const std::string& name,
                             const std::string& value) = 0;
    virtual std::string fontProperty(const std::string& control,
                                     const std::string& member) const = 0;
    virtual void setFontProperty(const std::string& control, const std::string& member,
                                 const std::string& value) = 0;
    // Name = value lines for the properties window.
    virtual std::vector<std::string> propertyLines(const std::string& control) const = 0;
};

enum class ItemKind { Form, Module, Class, Other };

struct ProjectItem {
    ItemKind kind;
    std::string name; // the module or form name
    std::string path; // resolved path on disk
};

class Workspace {
public:
    virtual ~Workspace() = default;
    // The project file's path; "" for a project never saved.
    virtual std::string projectPath() const = 0;
    virtual std::string title() const = 0;
    virtual std::vector<ProjectItem> items() const = 0;
    virtual std::string code(const std::string& name) const = 0;
    virtual void setCode(const std::string& name, const std::string& text) = 0;
    virtual DesignForm* form(const std::string& name) = 0;
    virtual void saveForm(const std::string& name) = 0;
    virtual void saveAll() = 0;
    // Forms and modules whose text differs from what is on disk (never
    // saved ones included), in project order; whether the project file does.
    virtual std::vector<ProjectItem> unsavedItems() const = 0;
    virtual bool projectUnsaved() const = 0;
    // Writes one form or module; to `path` for one never saved, which then
    // lives there. Raises BasicError naming the file and the reason.
    virtual void saveItem(const std::string& name, const std::string& path = {}) = 0;
    virtual void saveProject() = 0;
    // Adds a form or module file; returns its name.
    virtual std::string addFile(const std::string& path) = 0;

    // Files written by something else since they were read or saved here:
    // a save refuses to write over them (error 75) until the change is
    // either taken in (reloadItem) or written over on purpose (allowOverwrite).
    virtual std::vector<ProjectItem> changedOnDisk() const = 0;
    virtual bool changedOnDisk(const std::string& name) const = 0;
    // Reads the form or module again from disk; its edits here are dropped.
    // A form keeps its design object (the designer shows the new one).
    virtual void reloadItem(const std::string& name) = 0;
    virtual void allowOverwrite(const std::string& name) = 0;
    // The same for the project file.
    virtual bool projectChangedOnDisk() const = 0;
    virtual void allowProjectOverwrite() = 0;
    // The form's description as it would be saved, and putting one back
    // (the designer's undo); the form keeps its design object.
    virtual std::string formBytes(const std::string& name) const = 0;
    virtual void restoreForm(const std::string& name, const std::string& bytes) = 0;
    // Called with the form's name before any property of a design changes.
    virtual void setBeforeDesignChange(std::function<void(const std::string&)> f) = 0;
    // Problems met while loading (a form that stopped at some line, ...).
    virtual std::vector<std::string> warnings() const = 0;
};

// Opens a .vbp or .mak project; raises BasicError naming the file and reason.
std::unique_ptr<Workspace> OpenWorkspace(FileSystem& files, const std::string& path);
// What a listing of a project shows, read one file at a time so that a
// large project is never held whole: each file as the workspace names it,
// the number of controls of the form of that name (as Workspace::form finds
// it: none when the first file of that name is no form), and the
// workspace's warnings.
struct ProjectListing {
    struct Item {
        ProjectItem item;
        std::optional<std::size_t> controls;
    };
    std::string title;
    std::vector<Item> items;
    std::vector<std::string> warnings;
};
ProjectListing ListWorkspace(FileSystem& files, const std::string& path);

// A new, never-saved project with one empty form.
std::unique_ptr<Workspace> NewWorkspace(FileSystem& files);

} // namespace tk::ide
