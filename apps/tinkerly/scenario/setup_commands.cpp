// Scenario lines that set up the world: the program's files, the IDE, the
// project and other programs' windows.

#include <filesystem>
#include <memory>

#include "connector/server.h"
#include "files/file_system.h"
#include "files/std_path.h"
#include "ide/ide.h"
#include "scenario/commands.h"
#include "scenario/session.h"
#include "text/basic_error.h"

namespace fs = std::filesystem;

namespace tk::scenario {

namespace {

// Session::Start connects the add-ins from VB.INI once and does nothing on later calls, so a file
// written after it would miss that reading. The word in a[0] names the command in the message.
void BeforeStart(Runner& r, const Args& a) {
    if (r.session().started())
        r.Fail(a[0] + " must come before the IDE starts");
}

void Vbini(Runner& r, const Args& a) {
    BeforeStart(r, a);
    Session& s = r.session();
    s.sim().files().WriteAll(s.windowsDir() + "/VB.INI", r.Arg(a, 1));
}

void Settings(Runner& r, const Args& a) {
    BeforeStart(r, a);
    Session& s = r.session();
    s.sim().files().WriteAll(s.appDir() + "/tinkerly.ini", r.Arg(a, 1));
}

// The path is relative to the project's folder, or to the work directory before a project is open.
// There "../app/x" still lies in the run's folder and is written, while "../../x" climbs out and
// stops the run.
void Write(Runner& r, const Args& a) {
    const std::string& path = r.Arg(a, 1);
    const std::string& bytes = r.Arg(a, 2);
    std::string inside = r.session().PathInside(path);
    if (inside.empty())
        r.Fail("write: " + path + " is outside the run's folder");
    r.session().sim().files().WriteAll(inside, bytes);
}

void Start(Runner& r, const Args&) {
    r.session().Start();
}

void Project(Runner& r, const Args& a) {
    fs::path p = StdPath(r.Arg(a, 1));
    // A relative project path counts from the script's folder. It has to be joined here, since the
    // session has made its work directory the current one.
    if (p.is_relative())
        p = StdPath(r.scriptDir()) / p;
    // A BasicError, such as the one for a missing project file, becomes a script error that ends
    // the run.
    try {
        r.session().OpenProjectCopy(Utf8Path(p));
    } catch (const BasicError& e) {
        r.Fail("cannot open project: " + e.description());
    }
}

void Connect(Runner& r, const Args&) {
    // ide() dereferences a pointer that is null until Start has run, so the handlers that use it
    // call Start first; once started, the call costs nothing.
    r.session().Start();
    r.session().ide().addIns().Connect(TinkerlyServer::ProgId);
}

void Disconnect(Runner& r, const Args&) {
    r.session().Start();
    r.session().ide().addIns().Disconnect(TinkerlyServer::ProgId);
}

void SaveForm(Runner& r, const Args& a) {
    // Read before Start, so a missing argument fails without bringing up the IDE.
    const std::string& form = r.Arg(a, 1);
    r.session().Start();
    r.session().ide().SaveForm(form);
}

void SaveProject(Runner& r, const Args&) {
    r.session().Start();
    r.session().ide().SaveProject();
}

void BreakMode(Runner& r, const Args& a) {
    const std::string& mode = r.Arg(a, 1);
    // Only these exact lower-case words pass; anything else stops before the IDE is touched.
    if (mode != "on" && mode != "off")
        r.Fail("break-mode needs on or off");
    r.session().Start();
    r.session().ide().SetBreakMode(mode == "on");
}

void IdeCaption(Runner& r, const Args& a) {
    const std::string& caption = r.Arg(a, 1);
    r.session().Start();
    r.session().ide().mainWindow().setCaption(caption);
}

// Another program's window, on top.
void OpenWindow(Runner& r, const Args& a) {
    const std::string& className = r.Arg(a, 1);
    const std::string& caption = r.Arg(a, 2);
    Session& s = r.session();
    // The first window is named "Other1", the next "Other2". Closing leaves the entry in the list,
    // so a number is not used twice in a session.
    auto w = std::make_unique<Form>(
        s.sim().runtime(), "Other" + std::to_string(s.others.size() + 1), caption, className);
    w->Show();
    s.others.push_back(std::move(w));
}

// Unloads every window with this exact caption; when none has it, the line passes without an
// error.
void CloseWindow(Runner& r, const Args& a) {
    const std::string& caption = r.Arg(a, 1);
    for (auto& w : r.session().others)
        if (w->caption() == caption)
            w->Unload();
}

} // namespace

const std::vector<CommandRow>& SetupCommands() {
    static const std::vector<CommandRow> rows = {
        {"vbini", "\"TEXT\"", Vbini},
        {"settings", "\"TEXT\"", Settings},
        {"start", "", Start},
        {"project", "PATH", Project},
        {"connect", "", Connect},
        {"disconnect", "", Disconnect},
        {"write", "PATH \"BYTES\"", Write},
        {"save-form", "FORM", SaveForm},
        {"save-project", "", SaveProject},
        {"break-mode", "on|off", BreakMode},
        {"ide-caption", "\"TEXT\"", IdeCaption},
        {"open-window", "\"CLASS\" \"CAPTION\"", OpenWindow},
        {"close-window", "\"CAPTION\"", CloseWindow},
    };
    return rows;
}

} // namespace tk::scenario
