#include "connector/connector.h"

#include "addin/addin.h"
#include "addin/frm_timer.h"
#include "addin/settings.h"
#include "arrange/arrange_flows.h"
#include "codewin/text_flows.h"
#include "files/file_system.h"
#include "files/profile.h"
#include "help/frm_about.h"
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
    if (value == "NotFound")
        ResumeNext([&] {
            WritePrivateProfileString("Add-Ins16", "Tinkerly.Connector", "0", addin.vbIniPath(),
                                      files);
        });
    ResumeNext([&] {
        std::string path = addin.settingsPath();
        if (files.Exists(path))
            return;
        ResumeNext([&] { files.Kill(path); });
        WriteSettingsLine(files, path, kDefaultSettingsLine);
    });
}

void Connector::ConnectAddIn(host::Application& VBDriverInstance) {
    VBInstance = &VBDriverInstance;
    addin_.VBInstance = &VBDriverInstance;
    LoadSettings(addin_);
    addMenus();
    createCommands();
    connectLines();
    RegisterTextWork(addin_);
    RegisterWindowWork(addin_);
    showToolbar();
}

void Connector::addMenus() {
    for (int s = 0; s < kSubMenuCount; ++s) {
        host::SubMenu* sub = nullptr;
        ResumeNext([&] {
            sub = &VBInstance->AddInMenu().Items().AddSubMenu(
                kSubMenuCaptions[static_cast<std::size_t>(s)]);
        });
        SubMenus[static_cast<std::size_t>(s)] = sub;
        if (!sub)
            continue;
        for (const auto& spec : kMenuLines) {
            if (spec.submenu != s)
                continue;
            ResumeNext([&] {
                MenuLines[static_cast<std::size_t>(spec.line)] =
                    &sub->Items().AddMenuLine(spec.caption);
            });
        }
    }
}

void Connector::createCommands() {
    for (int line = 0; line < kMenuLineCount; ++line)
        if (line != kAboutLine)
            commands_[static_cast<std::size_t>(line)] = MakeCommand(addin_, line);
}

void Connector::connectLines() {
    for (int line = 0; line < kMenuLineCount; ++line) {
        auto i = static_cast<std::size_t>(line);
        ConnectionIds[i] = 0;
        host::MenuLine* menuLine = MenuLines[i];
        if (!menuLine)
            continue;
        host::ClickHandler* handler =
            line == kAboutLine ? static_cast<host::ClickHandler*>(this) : commands_[i].get();
        if (!handler)
            continue;
        ResumeNext([&] { ConnectionIds[i] = menuLine->ConnectEvents(*handler); });
    }
}

void Connector::showToolbar() {
    if (addin_.ToolbarState == "N")
        return;
    ResumeNext([&] { ShowToolbarWindow(addin_); });
}

void Connector::DisconnectAddIn(int) {
    for (int line = 0; line < kMenuLineCount; ++line) {
        auto i = static_cast<std::size_t>(line);
        if (MenuLines[i])
            MenuLines[i]->DisconnectEvents(ConnectionIds[i]);
    }
    for (auto*& sub : SubMenus) {
        if (sub)
            VBInstance->AddInMenu().Items().Remove(*sub);
        sub = nullptr;
    }
    MenuLines.fill(nullptr);
    if (addin_.frmTimer)
        addin_.frmTimer->Unload();
    addin_.TimerLoaded = false; // the next connection's first command loads it again
    const std::pair<bool AddIn::*, const char*> toolWindows[] = {
        {&AddIn::CMDDesignerLoaded, "frmCMDDesigner"},
        {&AddIn::CodeFinderLoaded, "frmCodeFinder"},
        {&AddIn::EditorLoaded, "frmEdit1"},
        {&AddIn::HelpContextIDLoaded, "frmHelpContextID"},
        {&AddIn::ImageClipLoaded, "frmImageClip"},
        {&AddIn::InputBoxLoaded, "frmInputBox"},
        {&AddIn::MsgBoxLoaded, "frmMsgBox"},
        {&AddIn::ToolbarLoaded, "frmTAB2"}};
    for (const auto& window : toolWindows) {
        if (!(addin_.*window.first))
            continue;
        ResumeNext([&] {
            if (Form* f = addin_.window<Form>(window.second))
                f->Unload();
        });
    }
}

void Connector::AfterClick() {
    ShowAbout(addin_);
}

} // namespace tk
