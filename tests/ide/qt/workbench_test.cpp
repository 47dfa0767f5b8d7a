// The workbench under the offscreen platform: the sample project opened
// from its working copy with the IDE's windows, Tinkerly's menus under
// Add-Ins, the About window, the designer's selection, and the program's
// --screenshot and no-display paths.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <set>

#include "commands/command_table.h"
#include "connector/server.h"
#include "ide/ide.h"
#include "ide/qt/designer_view.h"
#include "platform/qt/control_view.h"
#include "platform/qt/form_view.h"
#include "platform/qt/qt_platform.h"
#include "support/temp_dir.h"
#include "text/strings.h"
#include "toolbar/toolbar_flows.h"
#include "workbench.h"

namespace tk {
namespace {

namespace fs = std::filesystem;

// The first call builds the application and later calls return the same pointer, since a
// function-local static is initialised once. Qt keeps references to argc and argv for as long as
// the application lives, so both are static too, and the name is a writable array because argv
// holds char*, not const char*.
QApplication& App() {
    // One application object per process, as Qt wants.
    static int argc = 1;
    static char name[] = "tk-workbench-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // The platform plugin is chosen while QApplication is constructed, so the variable has to
        // be set before the next line. It stays set in this process, and child processes that take
        // the system environment inherit it.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Gives each test a freshly started workbench whose program, windows and work directories lie in a
// temporary directory, so what one test changes is not seen by the next. Errors reported through
// the views after start-up collect in errors, which most tests expect to be empty at their end.
class WorkbenchTest : public ::testing::Test {
protected:
    WorkbenchTest() {
        App();
        workbench::WorkbenchOptions o;
        o.appDir = dir / "app";
        o.windowsDir = dir / "windows";
        o.workDir = dir / "work";
        workbench::Shipped shipped{std::string(TK_SOURCE_DIR) + "/docs/tinkerly.hlp",
                                   std::string(TK_SOURCE_DIR) + "/samples/Sample/Sample.vbp"};
        bench = std::make_unique<workbench::Workbench>(o, shipped);
        bench->Start();
        QApplication::processEvents(); // as the program's loop does before anyone looks
        // Installed after Start(), so errors collects what is reported from here on. An entry is
        // the number, a space and the text. The handler captures this, which ties its use to the
        // fixture's lifetime.
        bench->platform().views().setErrorHandler([this](int n, const std::string& text) {
            errors.push_back(std::to_string(n) + " " + text);
        });
    }
    ~WorkbenchTest() override {
        // Members are destroyed in reverse order of declaration, so errors would go before bench.
        // Resetting bench here ends it while the vector its error handler writes to still exists,
        // and events left in the queue then run before the temporary directory goes.
        bench.reset();
        QApplication::processEvents();
    }

    qt::QtViews& views() { return bench->platform().views(); }
    Desktop& desktop() { return bench->platform().desktop; }
    QMenuBar* mainBar() { return views().view(bench->ide().mainWindow())->findChild<QMenuBar*>(); }
    // Compares the whole text, ampersand included, and takes the first match. The result is null
    // both when no line has that text and when the line is a plain command without a menu of its
    // own. A menu bar and a menu both work as the argument, since both are widgets with actions.
    static QMenu* SubMenu(QWidget* in, const QString& text) {
        for (QAction* a : in->actions())
            if (a->text() == text)
                return a->menu();
        return nullptr;
    }

    // Declared first and so destroyed last, after everything that may have files open in it.
    test::TempDir dir;
    std::unique_ptr<workbench::Workbench> bench;
    std::vector<std::string> errors;
};

TEST_F(WorkbenchTest, OpensTheSampleCopyWithTheIdeWindows) {
    EXPECT_EQ(bench->projectPath(), dir / "work/Sample/Sample.vbp")
        << "the shipped sample is never opened itself";
    EXPECT_TRUE(fs::exists(dir / "work/Sample/Main.frm"));
    EXPECT_TRUE(fs::exists(dir / "app/tinkerly.hlp"))
        << "the help file sits in the program directory";

    // A set, because several windows may share a class name. The check below asks that the five
    // named classes are present and lets further windows pass.
    std::set<std::string> classes;
    for (Window* w : desktop().windows()) {
        if (!w->visible())
            continue;
        classes.insert(w->className());
        qt::FormView* v = views().view(*w);
        ASSERT_NE(v, nullptr) << w->caption();
        EXPECT_TRUE(v->isVisible()) << w->caption();
        EXPECT_EQ(v->windowTitle().toStdString(), w->caption());
    }
    for (const char* cls :
         {"wndclass_desked_gsk", "PROJECT", "ToolsPalette", "wndclass_pbrs", "ThunderForm"})
        EXPECT_TRUE(classes.count(cls)) << cls;
    EXPECT_EQ(bench->ide().mainWindow().caption(), "Sample - Microsoft Visual Basic [design]");
    EXPECT_TRUE(bench->ide().addIns().connected(TinkerlyServer::ProgId));
    EXPECT_TRUE(HotButtons(bench->server().addin()).Loaded)
        << "the default settings show the toolbar";

    // The designer draws the designed form's controls where the file puts them.
    ide::DesignerWindow* main = bench->ide().designer("frmMain");
    ASSERT_NE(main, nullptr);
    auto* surface = dynamic_cast<ide::qt::DesignerView*>(views().view(*main)->content());
    ASSERT_NE(surface, nullptr);
    // Indexing the map with a name that is not there adds an empty rectangle, so a missing control
    // fails its comparison instead of stopping the test. For the same reason absence is tested
    // with count(), which adds nothing.
    std::map<std::string, QRect> rects;
    for (const auto& item : surface->items())
        rects[item.control.name] = item.rect;
    int menu = surface->menuHeight();
    EXPECT_GT(menu, 0) << "frmMain has menus";
    // A pixel is 15 twips here: 120 / 15 = 8, 3240 / 15 = 216, 1215 / 15 = 81 and 495 / 15 = 33.
    // The menu bar is drawn on the same surface above the controls, so its height is added to
    // every top edge.
    EXPECT_EQ(rects["cmdSave"], QRect(8, menu + 216, 81, 33)); // 120, 3240, 1215 x 495 twips
    EXPECT_EQ(rects["txtNotes"], QRect(8, menu + 8, 425, 193));
    EXPECT_EQ(rects.count("mnuFile"), 0u) << "menus are the bar, not controls";

    // A double click in the project window opens a module's code window.
    ide::ProjectWindow& project = bench->ide().projectWindow();
    auto* list = qobject_cast<QListWidget*>(views().widget(project.ctl("lstFiles")));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 6);
    // The rectangle is in the viewport's coordinates, which is why the mouse events below go to
    // the viewport and not to the list itself. The count asserted above guarantees that item 3
    // exists.
    QRect row = list->visualItemRect(list->item(3));
    EXPECT_EQ(list->item(3)->text(), "Startup.bas  Startup");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    ide::CodeWindow* code = bench->ide().codeWindow("Startup");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->className(), "VBCodeWin");
    auto* editor = qobject_cast<QPlainTextEdit*>(views().widget(code->editor()));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->toPlainText().contains("Sub Main"));
    // The code window takes the platform's fixed font; only where the
    // platform has a fixed-pitch face can the editor be fixed-pitch.
    QFontInfo fixed(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // QFontInfo describes the face Qt really picked, not the one asked for, so this tells whether
    // the machine has such a face before demanding it of the editor.
    if (fixed.fixedPitch())
        EXPECT_TRUE(QFontInfo(editor->font()).fixedPitch());
    else
        EXPECT_EQ(QFontInfo(editor->font()).family(), fixed.family());
    EXPECT_TRUE(errors.empty());
}

TEST_F(WorkbenchTest, AddInsMenuHoldsTinkerlysFourSubmenusAndTheirLines) {
    QMenu* addIns = SubMenu(mainBar(), "&Add-Ins");
    ASSERT_NE(addIns, nullptr);
    std::vector<std::string> subs;
    int lines = 0;
    for (QAction* a : addIns->actions()) {
        if (!a->menu())
            continue;
        subs.push_back(a->text().toStdString());
        // The shown lines are compared with the command table as ordered lists, so a line out of
        // place fails as much as a missing one. Each action of the submenu counts, and a separator
        // would appear as an empty string.
        std::vector<std::string> shown, wanted;
        for (QAction* l : a->menu()->actions())
            shown.push_back(l->text().toStdString());
        // The place doubles as the index into the captions. Toolbar is ruled out first, and the
        // short circuit keeps its value from being used as an index.
        for (const CommandRow& row : CommandTable())
            if (row.place != CommandPlace::Toolbar &&
                kSubMenuCaptions[static_cast<std::size_t>(row.place)] == subs.back())
                wanted.push_back(row.caption);
        EXPECT_EQ(shown, wanted) << subs.back();
        lines += static_cast<int>(shown.size());
    }
    EXPECT_EQ(subs, std::vector<std::string>(kSubMenuCaptions.begin(), kSubMenuCaptions.end()));
    auto menuRows =
        std::count_if(CommandTable().begin(), CommandTable().end(),
                      [](const CommandRow& r) { return r.place != CommandPlace::Toolbar; });
    // The loop compares only submenus it finds on the menu, so the total is checked as well: a
    // table row that belongs to a submenu not shown there would make the two numbers differ.
    EXPECT_EQ(lines, menuRows);
    for (QAction* a : mainBar()->actions())
        EXPECT_NE(a->menu(), nullptr)
            << "no line strayed onto the bar: " << a->text().toStdString();
}

// The window is modal, so trigger() does not return while it is open and the checks have to run
// from inside its event loop. A timer does that: it waits for the window, inspects it and clicks
// Close, which ends the modal loop and lets trigger() return.
TEST_F(WorkbenchTest, AboutTinkerlyShowsTheAboutWindowUntilClose) {
    QAction* about = nullptr;
    for (QAction* a : SubMenu(SubMenu(mainBar(), "&Add-Ins"), "Tinkerly &Desktop")->actions())
        if (a->text() == "&About Tinkerly")
            about = a;
    ASSERT_NE(about, nullptr);
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Null until a modal window is up, and null as well for a modal widget of another kind. In
        // both cases the timer simply tries again on its next tick.
        auto* v = dynamic_cast<qt::FormView*>(QApplication::activeModalWidget());
        if (!v)
            return;
        // Stopped before the checks, because a timer with a zero interval would otherwise fire
        // again while the window is still open and run them twice.
        poll.stop();
        seen = true;
        Form& f = v->form();
        EXPECT_EQ(f.name(), "frmAbout");
        EXPECT_TRUE(v->windowFlags() & Qt::FramelessWindowHint) << "no caption, no control box";
        std::vector<std::string> labels;
        for (const char* name : {"Label1", "Label7", "Label8"})
            labels.push_back(
                qobject_cast<QLabel*>(views().widget(f.ctl(name)))->text().toStdString());
        EXPECT_EQ(labels,
                  (std::vector<std::string>{"Tinkerly", "Visual Basic 4.0", "Version 2.0"}));
        auto* close = qobject_cast<QPushButton*>(views().widget(f.ctl("Command3D2")));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), "Close");
        QTest::mouseClick(close, Qt::LeftButton);
    });
    // With an interval of 0 the timer fires whenever an event loop has nothing else to do, the
    // modal window's loop included. It must be running before trigger(), which blocks.
    poll.start(0);
    about->trigger(); // returns when the modal window has closed
    // Without this the test would pass if the window never appeared, since all the expectations
    // above sit in the timer's handler.
    EXPECT_TRUE(seen);
    // Closing may unload the form or just hide it; both count as closed.
    Form* frm = bench->platform().runtime().findForm("frmAbout");
    EXPECT_TRUE(frm == nullptr || !frm->visible());
    EXPECT_TRUE(errors.empty());
}

TEST_F(WorkbenchTest, DesignerSelectsAndMovesControlsAsTheMouseSays) {
    ide::DesignerWindow& d = bench->ide().ShowDesigner("frmOptions");
    auto* surface = dynamic_cast<ide::qt::DesignerView*>(views().view(d)->content());
    ASSERT_NE(surface, nullptr);
    // The rectangles are taken once, before anything moves, and every mouse position up to the
    // drag is computed from them.
    std::map<std::string, QRect> at;
    for (const auto& item : surface->items())
        at[item.control.name] = item.rect;
    using Names = std::vector<std::string>;

    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, at["cmdOK"].center());
    EXPECT_EQ(d.selection(), Names{"cmdOK"});
    QTest::mouseClick(surface, Qt::LeftButton, Qt::ControlModifier, at["cmdCancel"].center());
    EXPECT_EQ(d.selection(), (Names{"cmdOK", "cmdCancel"}))
        << "Ctrl+click adds, in the order picked";
    QTest::mouseClick(surface, Qt::LeftButton, Qt::ControlModifier, at["cmdOK"].center());
    EXPECT_EQ(d.selection(), Names{"cmdCancel"}) << "Ctrl+click on a selected control takes it out";
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, at["optOem"].center());
    EXPECT_EQ(d.selection(), Names{"optOem"}) << "a control inside a frame is above its frame";
    // Confirms the premise of the click before it: the point lay within both rectangles, so
    // picking optOem really was a choice between the two.
    EXPECT_TRUE(at["fraSave"].contains(at["optOem"]));

    // A rubber band from an empty spot selects what it touches.
    QPoint from = at["cmdOK"].topLeft() - QPoint(4, 4);
    // The press lies 4 pixels outside cmdOK's corner, so it starts a band and not a drag. The
    // release is at the middle of cmdCancel, so the band covers that control only in part, and it
    // replaces the earlier selection of optOem.
    QPoint to = at["cmdCancel"].center();
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(surface, to);
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(d.selection(), (Names{"cmdOK", "cmdCancel"}));

    // Dragging moves the whole selection; the file's design follows.
    QPoint grab = at["cmdOK"].center();
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, grab);
    // Two moves on the way to one offset: the drag counts from where the button went down, so the
    // result is 8 by 4 pixels, or 120 by 60 twips. Adding the moves up would give 12 by 6 pixels.
    QTest::mouseMove(surface, grab + QPoint(4, 2));
    QTest::mouseMove(surface, grab + QPoint(8, 4));
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, grab + QPoint(8, 4));
    EXPECT_EQ(d.design().property("cmdOK", "Left"), "1920");
    EXPECT_EQ(d.design().property("cmdOK", "Top"), "2220");
    EXPECT_EQ(d.design().property("cmdCancel", "Left"), "3240");
    EXPECT_EQ(d.selection(), (Names{"cmdOK", "cmdCancel"}));

    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, QPoint(2, surface->height() - 2));
    EXPECT_TRUE(d.selection().empty()) << "a click on the bare form clears the selection";
    EXPECT_TRUE(errors.empty());
}

// The executable itself.
struct ProgramRun {
    // Stays -1 when the program did not finish in time, and is set to -1 again when it crashed, so
    // no expected exit code can match either case.
    int code = -1;
    QString out, err;
};

ProgramRun RunWorkbench(const QStringList& args, const QProcessEnvironment& env) {
    App();
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(TK_WORKBENCH_EXE, args);
    ProgramRun r;
    // False after 60 seconds, and also when the program could not be started. Either way the
    // caller gets the default result with empty output, and the test fails on the exit code
    // instead of hanging.
    if (!p.waitForFinished(60000)) {
        p.kill();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Starts from this process's environment and moves the per-user directories into the temporary
// one, so a run neither reads nor changes the user's own settings. The copy includes
// QT_QPA_PLATFORM if App() has already set it.
QProcessEnvironment IsolatedEnv(const test::TempDir& dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(dir / "config"));
    env.insert("XDG_DATA_HOME", QString::fromStdString(dir / "data"));
    env.insert("HOME", QString::fromStdString(dir / "home"));
    return env;
}

TEST(WorkbenchProgram, ScreenshotIsAPictureOfTheWholeScreen) {
    test::TempDir dir;
    QString png = QString::fromStdString(dir / "shot.png");
    ProgramRun r = RunWorkbench({"--screenshot", png}, IsolatedEnv(dir));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(fs::exists(dir / "data/tinkerly/work/Sample/Sample.vbp"))
        << "the sample's per-user copy";
    EXPECT_TRUE(fs::exists(dir / "config/tinkerly/app/tinkerly.ini"));
    QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1024, 768));
    std::set<QRgb> colours;
    int desktop = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) {
            QRgb c = image.pixel(x, y);
            colours.insert(c);
            if (c == qRgb(0x00, 0x80, 0x80))
                ++desktop;
        }
    // Every third pixel is read both ways, and the division rounds up to match the loops: 342
    // columns by 256 rows, 87552 samples. The desktop colour must then account for more than 8755
    // and fewer than 78796 of them.
    int samples = ((image.width() + 2) / 3) * ((image.height() + 2) / 3);
    EXPECT_GT(colours.size(), 20u) << "windows, text and pictures, not a blank";
    EXPECT_GT(desktop, samples / 10) << "the desktop shows between the windows";
    EXPECT_LT(desktop, samples * 9 / 10);
    EXPECT_NE(image.pixel(200, 5), qRgb(0x00, 0x80, 0x80)) << "the main window spans the top";
}

TEST(WorkbenchProgram, WithoutADisplayItSaysHowToRunIt) {
    test::TempDir dir;
    QProcessEnvironment env = IsolatedEnv(dir);
    // QT_QPA_PLATFORM goes too, since App() may have put "offscreen" into the environment copied
    // above, and the program would then start without needing a display.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(v);
    ProgramRun r = RunWorkbench({}, env);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("--screenshot")) << r.err.toStdString();
    EXPECT_FALSE(fs::exists(dir / "data"))
        << "nothing is written before there is something to show";

    // The same environment without a display, yet the code is 2 and not 1: options are judged
    // before the display is looked for.
    ProgramRun bad = RunWorkbench({"--colour", "red"}, env);
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains("unknown option --colour")) << bad.err.toStdString();
}

} // namespace
} // namespace tk
