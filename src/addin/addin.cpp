#include "addin/addin.h"

#include "addin/frm_timer.h"
#include "platform/form.h"
#include "text/basic_error.h"

namespace tk {

AddIn::AddIn(Runtime& rt, AddInPaths p) : runtime(rt), paths(std::move(p)) {}

// Windows go before the timer window, whose common dialog they may borrow.
AddIn::~AddIn() {
    windows.clear();
    frmTimer.reset();
}

void AddIn::UnloadToolWindows() {
    for (const auto& entry : unloadAtDisconnect_) {
        // Not a structured binding: clang will not capture one in a lambda.
        const auto& name = entry.first;
        if (!*entry.second)
            continue;
        ResumeNext([&] {
            if (Form* f = window<Form>(name))
                f->Unload();
        });
    }
}

// An empty folder gives the bare name; "C:\VB\" keeps its separator, "/opt" gains a slash.
static std::string Join(const std::string& dir, const char* name) {
    if (dir.empty())
        return name;
    char last = dir.back();
    return (last == '/' || last == '\\') ? dir + name : dir + "/" + name;
}

std::string AddIn::settingsPath() const {
    return Join(paths.appDir, "tinkerly.ini");
}
std::string AddIn::helpPath() const {
    return Join(paths.appDir, "tinkerly.hlp");
}
std::string AddIn::vbIniPath() const {
    return Join(paths.windowsDir, "VB.INI");
}

} // namespace tk
