#pragma once
// The run time the add-in's code runs on: the desktop, the backend's
// services, the loaded forms and the keystroke queue. One per program; each
// test builds its own.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop.h"
#include "platform/file_watcher.h"
#include "platform/keys.h"
#include "platform/services.h"

namespace tk {

class Form;
class Control;
class FileSystem;
class IconService;

// Told when forms and controls change, so a GUI can follow.
struct RuntimeObserver {
    virtual ~RuntimeObserver() = default;
    virtual void FormLoaded(Form&) {}
    virtual void FormUnloaded(Form&) {}
    virtual void ControlChanged(Control&) {}
    virtual void ControlsChanged(Form&) {} // controls added or removed at run time
    virtual void CodePageChanged() {}
};

struct Services {
    Clipboard& clipboard;
    Dialogs& dialogs;
    EventLoop& loop;
    Screen& screen;
    Printer& printer;
    FileSystem& files;
    FileWatcher& watcher;
};

class Runtime {
public:
    Runtime(Desktop& desktop, Services services);
    ~Runtime();

    Desktop& desktop() const { return desktop_; }
    Clipboard& clipboard() const { return s_.clipboard; }
    Dialogs& dialogs() const { return s_.dialogs; }
    EventLoop& loop() const { return s_.loop; }
    Screen& screen() const { return s_.screen; }
    Printer& printer() const { return s_.printer; }
    FileSystem& files() const { return s_.files; }
    FileWatcher& watcher() const { return s_.watcher; }
    IconService& icons() const { return *icons_; }

    // Screen size in twips.
    int screenWidth() const;
    int screenHeight() const;

    // Sends keystrokes to the active window: at once when `wait` is set,
    // otherwise when messages are next processed. A malformed sequence
    // raises error 5 and sends nothing.
    void SendKeys(const std::string& sequence, bool wait = false);
    // Lets pending messages be processed: queued keystrokes are delivered.
    void DoEvents();
    // Delivers the queued keystrokes (the backends call this from their loop).
    void DeliverPendingKeys();
    bool keysPending() const { return !pendingKeys_.empty(); }

    // The current directory (the IDE makes it a project's folder when it
    // opens one). A file dialog given no folder opens in the folder a file
    // was last chosen in by a dialog of the same title (its purpose), else
    // in the current directory; a new current directory starts them afresh.
    const std::string& currentDirectory() const { return currentDirectory_; }
    void setCurrentDirectory(std::string dir);
    std::string FileDialogFolder(const FileDialogRequest& request) const;
    // Shows a file dialog that opens in FileDialogFolder and remembers the
    // folder of the file chosen; false when the user cancelled.
    bool AskFile(FileDialogRequest request, std::string& chosen);
    // App.HelpFile: the program's help file. A common dialog without a help
    // file of its own shows this one.
    const std::string& appHelpFile() const { return appHelpFile_; }
    void setAppHelpFile(std::string path) { appHelpFile_ = std::move(path); }

    // One thing the user did (a click, a key, a menu line) and all it sets
    // off, however deep: each outermost action gets a new serial number, so
    // an undo history can take everything one action changed as one step.
    class Action {
    public:
        explicit Action(Runtime& rt) : rt_(rt) {
            if (rt_.actionDepth_++ == 0)
                ++rt_.actionSerial_;
        }
        ~Action() { --rt_.actionDepth_; }
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;

    private:
        Runtime& rt_;
    };
    std::uint64_t actionSerial() const { return actionSerial_; }

    // The code page texts are shown in (Windows-1252 unless chosen); the
    // observers are told when it changes, so every window shows it anew.
    int codePage() const { return codePage_; }
    void setCodePage(int page);

    // Loaded forms, in load order.
    const std::vector<Form*>& forms() const { return forms_; }
    Form* findForm(const std::string& name) const;

    void addObserver(RuntimeObserver* o);
    void removeObserver(RuntimeObserver* o);

    // Called by forms.
    void formLoaded(Form& f);
    void formUnloaded(Form& f);
    void controlChanged(Control& c);
    void controlsChanged(Form& f);

private:
    Desktop& desktop_;
    Services s_;
    std::vector<std::vector<KeyStroke>> pendingKeys_;
    std::vector<Form*> forms_;
    std::vector<RuntimeObserver*> observers_;
    std::string currentDirectory_;
    std::map<std::string, std::string> lastFolderFor_; // by dialog title
    std::unique_ptr<IconService> icons_;
    std::string appHelpFile_;
    int codePage_ = 1252;
    int actionDepth_ = 0;
    std::uint64_t actionSerial_ = 0;
};

} // namespace tk
