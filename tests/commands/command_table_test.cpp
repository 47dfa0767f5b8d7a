// The command table against what reads it: the manual has a page for every
// row, and connecting builds the menu and the toolbar from the rows and from
// nothing else.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "connector/server.h"
#include "ide/ide.h"
#include "platform/help_headings.h"
#include "platform/sim/sim_platform.h"
#include "support/temp_dir.h"
#include "toolbar/frm_tab2.h"
#include "toolbar/toolbar_flows.h"

namespace fs = std::filesystem;

namespace tk {
namespace {

std::string WithoutAmpersands(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
    return s;
}

TEST(CommandTable, EveryRowAndSubmenuHasItsPageInTheManual) {
    std::set<std::string> pages;
    for (const HelpHeading& h :
         HelpHeadings(test::FileBytes(std::string(TK_SOURCE_DIR) + "/docs/tinkerly.hlp")))
        pages.insert(h.title);
    for (const char* sub : kSubMenuCaptions)
        EXPECT_TRUE(pages.count(WithoutAmpersands(sub) + " menu")) << sub;
    std::set<std::string> ids;
    for (const CommandRow& row : CommandTable()) {
        SCOPED_TRACE(row.id);
        EXPECT_TRUE(ids.insert(row.id).second) << "ids are unique";
        EXPECT_NE(row.run, nullptr);
        EXPECT_TRUE(pages.count(row.helpPage)) << row.helpPage;
    }
}

// The sample project in the substitute IDE with the add-in connected.
struct Connected {
    test::TempDir dir;
    SimPlatform sim;
    std::unique_ptr<TinkerlyServer> server;
    std::unique_ptr<ide::Ide> ide;

    explicit Connected(const char* settings) {
        fs::copy(fs::path(TK_SOURCE_DIR) / "samples" / "Sample", dir.path(),
                 fs::copy_options::recursive);
        test::PutFile(dir / "VB.INI", "[Add-Ins16]\r\nTinkerly.Connector=1\r\n");
        test::PutFile(dir / "tinkerly.ini", settings);
        server =
            std::make_unique<TinkerlyServer>(sim.runtime(), AddInPaths{dir.path(), dir.path()});
        ide = std::make_unique<ide::Ide>(sim.runtime(), ide::IdeOptions{dir.path()});
        ide->addIns().Register(TinkerlyServer::ProgId, server->connector());
        ide->Start();
        ide->OpenProject(dir / "Sample.vbp");
        ide->addIns().ConnectFromIni();
    }
};

// Each submenu holds its rows' lines in table order, each with exactly one
// handler; no line comes from anywhere else, and disconnecting takes all.
TEST(CommandTable, TheMenuIsTheRowsAndNothingElse) {
    Connected c("3N0630000360\r\n");
    std::vector<std::string> subs;
    for (const auto& entry : c.ide->addInMenu().items().entries()) {
        ASSERT_NE(entry.submenu, nullptr) << "only submenus at the top";
        subs.push_back(entry.submenu->caption());
        auto place = static_cast<CommandPlace>(subs.size() - 1);
        std::vector<std::string> shown, wanted;
        for (const auto& line : entry.submenu->items().entries()) {
            ASSERT_NE(line.line, nullptr);
            shown.push_back(line.line->caption());
            EXPECT_EQ(line.line->connections(), 1) << line.line->caption();
        }
        for (const CommandRow& row : CommandTable())
            if (row.place == place)
                wanted.push_back(row.caption);
        EXPECT_EQ(shown, wanted) << subs.back();
    }
    EXPECT_EQ(subs, std::vector<std::string>(kSubMenuCaptions.begin(), kSubMenuCaptions.end()));

    c.ide->addIns().Disconnect(TinkerlyServer::ProgId);
    EXPECT_TRUE(c.ide->addInMenu().items().entries().empty());
}

// The bar shown at connect holds the toolbar rows' buttons, left to right,
// each tipped with its row's caption.
TEST(CommandTable, TheToolbarIsItsRows) {
    Connected c("3E0630000360\r\n");
    std::vector<std::string> shown, wanted;
    for (const auto& control : Toolbar(c.server->addin()).controls())
        shown.push_back(control->name() + " " + control->tag());
    for (const CommandRow& row : CommandTable())
        if (row.place == CommandPlace::Toolbar)
            wanted.push_back(std::string(row.id) + " TT:[" + row.caption + "]");
    EXPECT_EQ(shown, wanted);
    EXPECT_TRUE(Toolbar(c.server->addin()).visible());
}

} // namespace
} // namespace tk
