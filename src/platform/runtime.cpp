/*
 * Holds what the program's forms share: the queue of keystrokes, the folders file dialogs open in,
 * the loaded forms and the observers told of changes. Forms report here, and each report is passed
 * on to the observers in the order they were added. Keystrokes wait in the queue until DoEvents or
 * a backend delivers them to the window active at that moment.
 */
#include "platform/runtime.h"

#include <algorithm>

#include "files/path.h"
#include "platform/form.h"
#include "platform/icon_service.h"
#include "text/strings.h"

namespace tk {

Runtime::Runtime(Desktop& desktop, Services services)
    : desktop_(desktop), s_(services), icons_(std::make_unique<IconService>(services.files)) {}

// Defined here because the header only declares IconService, and destroying the unique_ptr needs
// the whole type.
Runtime::~Runtime() = default;

int Runtime::screenWidth() const {
    return desktop_.screenWidthPixels() * desktop_.twipsPerPixelX();
}
int Runtime::screenHeight() const {
    return desktop_.screenHeightPixels() * desktop_.twipsPerPixelY();
}

void Runtime::SendKeys(const std::string& sequence, bool wait) {
    std::vector<KeyStroke> strokes = ParseKeys(sequence); // raises 5 when malformed
    if (wait) {
        // Batches queued earlier go first, so keys arrive in the order they were sent.
        DeliverPendingKeys();
        if (Window* w = desktop_.active())
            w->OnKeys(strokes);
        return;
    }
    pendingKeys_.push_back(std::move(strokes));
}

void Runtime::DeliverPendingKeys() {
    while (!pendingKeys_.empty()) {
        // The batch leaves the queue before its keys run, since they may set off code that sends
        // more keys or delivers the queue again. The active window is looked up for each batch, as
        // the one before may have changed it; with none active the batch is dropped.
        std::vector<KeyStroke> strokes = std::move(pendingKeys_.front());
        pendingKeys_.erase(pendingKeys_.begin());
        if (Window* w = desktop_.active())
            w->OnKeys(strokes);
    }
}

void Runtime::DoEvents() {
    DeliverPendingKeys();
    s_.loop.DoEvents();
    // Catches keys that were queued while the loop processed its messages.
    DeliverPendingKeys();
}

std::string Runtime::FileDialogFolder(const FileDialogRequest& request) const {
    if (!request.initDir.empty())
        return request.initDir;
    // A folder in the proposed file name outranks the one remembered for this title.
    std::string named = DirectoryOf(request.fileName);
    if (!named.empty())
        return named;
    auto last = lastFolderFor_.find(request.title);
    return last == lastFolderFor_.end() ? currentDirectory_ : last->second;
}

void Runtime::setCurrentDirectory(std::string dir) {
    // Another project: each dialog starts in its folder again.
    if (dir != currentDirectory_)
        lastFolderFor_.clear();
    currentDirectory_ = std::move(dir);
}

bool Runtime::AskFile(FileDialogRequest request, std::string& chosen) {
    // The request is a copy, so the caller's initDir stays as it was.
    request.initDir = FileDialogFolder(request);
    if (!dialogs().FileDialog(request, chosen))
        return false;
    // A cancelled dialog, or a choice without a folder, leaves the remembered folder alone.
    std::string dir = DirectoryOf(chosen);
    if (!dir.empty())
        lastFolderFor_[request.title] = dir;
    return true;
}

Form* Runtime::findForm(const std::string& name) const {
    for (Form* f : forms_)
        if (EqualsNoCase(f->name(), name))
            return f;
    return nullptr;
}

void Runtime::addObserver(RuntimeObserver* o) {
    // Not owned, and not checked for duplicates: an observer added twice is told twice, and
    // removal drops both entries.
    observers_.push_back(o);
}

void Runtime::removeObserver(RuntimeObserver* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

void Runtime::formLoaded(Form& f) {
    // The list changes before observers are told, so forms() already includes the form here and no
    // longer does in formUnloaded.
    forms_.push_back(&f);
    for (auto* o : observers_)
        o->FormLoaded(f);
}

void Runtime::formUnloaded(Form& f) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), &f), forms_.end());
    for (auto* o : observers_)
        o->FormUnloaded(f);
}

void Runtime::controlsChanged(Form& f) {
    for (auto* o : observers_)
        o->ControlsChanged(f);
}

void Runtime::controlChanged(Control& c) {
    for (auto* o : observers_)
        o->ControlChanged(c);
}

void Runtime::setCodePage(int page) {
    if (page == codePage_)
        return;
    codePage_ = page;
    // Works on a copy, so observers may be added or removed during the round; one removed
    // meanwhile is still called and must outlive it.
    auto observers = observers_;
    for (RuntimeObserver* o : observers)
        o->CodePageChanged();
}

} // namespace tk
