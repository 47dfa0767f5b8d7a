#include "connector/connector.h"

#include "addin/addin.h"
#include "addin/frm_timer.h"
#include "addin/settings.h"
#include "arrange/arrange_flows.h"
#include "codewin/text_flows.h"
#include "commands/command_table.h"
#include "editor/frm_edit1.h"
#include "files/file_system.h"
#include "files/profile.h"
#include "platform/runtime.h"
#include "text/basic_error.h"
#include "toolbar/toolbar_flows.h"

namespace tk {

void ServerStartup(AddIn& addin) {
    FileSystem& files = addin.runtime.files();
    std::string value;
    ResumeNext([&] {
        value = GetPrivateProfileString("Add-Ins16", "Tinkerly.Connector", "NotFound", 255,
                                        addin.vbIniPath(), files);
    });
    // The default comes back when the entry is missing. An existing entry is left alone, whatever
    // its value.
    if (value == "NotFound")
        ResumeNext([&] {
            WritePrivateProfileString("Add-Ins16", "Tinkerly.Connector", "0", addin.vbIniPath(),
                                      files);
        });
    ResumeNext([&] {
        std::string path = addin.settingsPath();
        if (files.Exists(path))
            return;
        // Guarded separately, so a failed delete does not skip the write that follows.
        ResumeNext([&] { files.Kill(path); });
        WriteSettingsLine(files, path, kDefaultSettingsLine);
    });
}

Connector::Connector(AddIn& addin) : addin_(addin) {
    addin_.commands = CommandTable();
}

void Connector::ConnectAddIn(host::Application& VBDriverInstance) {
    VBInstance = &VBDriverInstance;
    addin_.VBInstance = &VBDriverInstance;
    LoadSettings(addin_);
    // The indent width the settings line keeps, on the IDE's Tools > Options.
    VBInstance->AddOptions("Tinkerly",
                           {{"Tinkerly &indent width (1-9):",
                             [this] { return std::to_string(addin_.settings.indentWidth); },
                             [this](const std::string& v) { return SetIndentWidth(addin_, v); }}});
    addin_.openEditorAt = [this](const std::string& path, const std::string& procedure) {
        OpenEditorAt(addin_, path, procedure);
    };
    addMenus();
    connectLines();
    RegisterTextWork(addin_);
    RegisterWindowWork(addin_);
    showToolbar();
}

void Connector::addMenus() {
    lines_.clear();
    for (int s = 0; s < kSubMenuCount; ++s) {
        host::SubMenu* sub = nullptr;
        ResumeNext([&] {
            sub = &VBInstance->AddInMenu().Items().AddSubMenu(
                kSubMenuCaptions[static_cast<std::size_t>(s)]);
        });
        SubMenus[static_cast<std::size_t>(s)] = sub;
        for (const CommandRow& row : addin_.commands) {
            if (row.place != static_cast<CommandPlace>(s))
                continue;
            Line& line = lines_.emplace_back();
            line.row = &row;
            if (sub)
                ResumeNext([&] { line.menuLine = &sub->Items().AddMenuLine(row.caption); });
        }
    }
}

void Connector::connectLines() {
    for (Line& line : lines_) {
        line.click = std::make_unique<RowClick>(addin_, *line.row);
        if (line.menuLine)
            ResumeNext([&] { line.connection = line.menuLine->ConnectEvents(*line.click); });
    }
}

void Connector::showToolbar() {
    if (addin_.settings.toolbarState == "N")
        return;
    ResumeNext([&] { ShowToolbarWindow(addin_); });
}

void Connector::DisconnectAddIn(int) {
    if (VBInstance)
        VBInstance->RemoveOptions("Tinkerly");
    for (Line& line : lines_)
        if (line.menuLine)
            line.menuLine->DisconnectEvents(line.connection);
    for (auto*& sub : SubMenus) {
        if (sub)
            VBInstance->AddInMenu().Items().Remove(*sub);
        sub = nullptr;
    }
    for (Line& line : lines_)
        line.menuLine = nullptr;
    if (addin_.frmTimer)
        addin_.frmTimer->Unload();
    addin_.TimerLoaded = false; // the next connection's first command loads it again
    addin_.UnloadToolWindows();
}

} // namespace tk
