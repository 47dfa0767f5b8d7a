// What the run time's forms do for the tools that drive them: a menu line's
// shortcut clicks it, drive, directory and file lists follow the file
// system, and the mount table gives the drive list's roots.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/drives.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/sim/sim_platform.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

// One enabled menu line for each kind of shortcut, plus a disabled one, and a record of which were
// clicked and in what order.
class MenuForm : public Form {
public:
    explicit MenuForm(Runtime& rt) : Form(rt, "frmMenus", "Menus") {}
    std::vector<std::string> clicked;

protected:
    void Declare() override {
        add(Decl("mnuEdit", ControlKind::Menu, "&Edit"));
        for (auto [name, keys] : {std::pair{"mnuFind", "{F2}"},
                                  {"mnuPrint", "^P"},
                                  {"mnuUncomment", "+{F4}"},
                                  {"mnuOff", "{F9}"}}) {
            ControlDecl d = Decl(name, ControlKind::Menu, name);
            d.container = "mnuEdit";
            d.shortcut = keys;
            // Compared as a std::string, since comparing two char pointers would compare
            // addresses.
            d.enabled = std::string(name) != "mnuOff";
            add(d);
            // The handler runs long after the loop has ended, so it captures its own copy of the
            // name.
            std::string n = name;
            on(n, Event::Click, [this, n](Control&, EventArgs&) { clicked.push_back(n); });
        }
    }
};

TEST(FormKeys, AShortcutClicksItsEnabledMenuLineOnly) {
    struct Case {
        const char* keys;
        std::vector<std::string> clicked;
    };
    // Ctrl+P matches in either case, but F4 without Shift and P without Ctrl match nothing. F9
    // belongs to the disabled line, so it clicks nothing either.
    const Case cases[] = {
        {"{F2}", {"mnuFind"}},
        {"^p", {"mnuPrint"}},
        {"^P{F2}", {"mnuPrint", "mnuFind"}},
        {"+{F4}", {"mnuUncomment"}},
        {"{F4}", {}},
        {"{F9}", {}},
        {"p", {}},
    };
    for (const Case& c : cases) {
        // A platform and form for each case, so clicks do not add up across cases.
        SimPlatform sim;
        MenuForm form(sim.runtime());
        form.Show();
        // With true the keys are delivered before the call returns, so no DoEvents is needed.
        sim.runtime().SendKeys(c.keys, true);
        EXPECT_EQ(form.clicked, c.clicked) << c.keys;
    }
}

class ListForm : public Form {
public:
    explicit ListForm(Runtime& rt) : Form(rt, "frmLists", "Lists") {}
    int dirChanges = 0;

protected:
    void Declare() override {
        add(Decl("Dir1", ControlKind::DirList));
        add(Decl("File1", ControlKind::FileList));
        on("Dir1", Event::Change, [this](Control&, EventArgs&) { ++dirChanges; });
    }
};

TEST(FormLists, DirectoryAndFileListsFollowThePathAndPattern) {
    test::TempDir tmp;
    // Created in reverse order, so the expected a before b shows that the list sorts.
    std::filesystem::create_directories(tmp.path() + "/b");
    std::filesystem::create_directories(tmp.path() + "/a");
    for (const char* f : {"one.ico", "Two.ICO", "three.bmp"})
        std::ofstream(tmp.path() + "/" + f) << "x";
    SimPlatform sim;
    ListForm form(sim.runtime());
    form.Load();
    Control& dir = form.ctl("Dir1");
    Control& files = form.ctl("File1");
    dir.setPath(tmp.path());
    // Setting the path from code raises Change just as a user's choice would, and only once.
    EXPECT_EQ(form.dirChanges, 1);
    EXPECT_EQ(dir.items(), (std::vector<std::string>{tmp.path() + "/a", tmp.path() + "/b"}));
    files.setPattern("*.ico");
    files.setPath(tmp.path());
    // The pattern ignores case, and so does the order: by byte value the capital T would come
    // first.
    EXPECT_EQ(files.items(), (std::vector<std::string>{"one.ico", "Two.ICO"}));
    files.setPattern("*.*");
    EXPECT_EQ(files.items().size(), 3u);
    files.setPath(tmp.path() + "/gone");
    // A directory that does not exist empties the list without raising an error.
    EXPECT_TRUE(files.items().empty());
}

TEST(Drives, TheRootThenMountPointsWithoutSystemMounts) {
    // In a mount table the second field is the mount point, and \040 is an octal escape for a
    // space, to be decoded. /tmp stays while /dev/shm goes, though both are tmpfs, so the type
    // alone does not decide.
    const char* table = "proc /proc proc rw 0 0\n"
                        "/dev/vda / ext4 rw 0 0\n"
                        "tmpfs /dev/shm tmpfs rw 0 0\n"
                        "/dev/vdb /mnt/data ext4 rw 0 0\n"
                        "cgroup /sys/fs/cgroup/cpu cgroup rw 0 0\n"
                        "//server/share /mnt/my\\040share cifs rw 0 0\n"
                        "tmpfs /tmp tmpfs rw 0 0\n";
    EXPECT_EQ(RootsFromMountTable(table),
              (std::vector<std::string>{"/", "/mnt/data", "/mnt/my share", "/tmp"}));
}

} // namespace
} // namespace tk
