// The run time's services on Qt: the system clipboard, modal forms,
// topmost caption-less windows and what lies under the pointer, timers and
// queued keystrokes, the mouse pointer, printing to PDF.

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "platform/form.h"
#include "platform/keys.h"
#include "platform/qt/form_view.h"
#include "platform/qt/windows1252.h"
#include "qt_fixture.h"
#include "support/temp_dir.h"
#include "text/basic_error.h"

namespace tk {
namespace {

// The base fixture only collects errors raised inside Qt callbacks, in `errors`, so a test that
// drives callbacks has to end by expecting that vector to be empty.
class RuntimeQtTest : public testing::QtTest {};

TEST(Windows1252, EveryByteComesBackAndTheHighRowIsTypographic) {
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    QString u = qt::FromWindows1252(all);
    // One byte gives exactly one UTF-16 unit, so offsets in the two strings agree. The row checks
    // below index nothing, but the size has to hold before the round trip means anything.
    ASSERT_EQ(u.size(), 256);
    EXPECT_EQ(qt::ToWindows1252(u), all);
    struct Row {
        unsigned char byte;
        char16_t unicode;
    };
    // 0x80 to 0x9F is where the code page leaves Latin-1: 0x80 is the euro sign, U+20AC. 0x81 has
    // no character assigned and passes through as U+0081, which is what lets it come back, and
    // 0xE9 stands for the range where byte and code point are equal.
    const Row rows[] = {{0x80, 0x20AC}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x91, 0x2018},
                        {0x93, 0x201C}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9F, 0x0178},
                        {0x81, 0x0081}, {0xE9, 0x00E9}};
    for (const Row& r : rows) {
        EXPECT_EQ(qt::Windows1252ToUnicode(r.byte), r.unicode) << int(r.byte);
        EXPECT_EQ(qt::UnicodeToWindows1252(r.unicode), r.byte) << int(r.byte);
    }
    // Characters the code page lacks, a surrogate pair among them.
    EXPECT_EQ(qt::ToWindows1252(QString::fromUtf8("\xC5\x82\xF0\x9F\x98\x80!")), "?"
                                                                                 "?!");
}

TEST(Windows1252, EditorPositionsCountCrLfAsOneBreak) {
    // One CR LF pair, one lone LF and one lone CR: 11 characters here but 10 in the editor,
    // because only the pair shrinks. Offset 7, the `e`, has the pair before it and so becomes 6.
    const std::string t = "ab\r\ncd\nef\rg";
    EXPECT_EQ(qt::ToEditorText(t), "ab\ncd\nef\ng");
    struct Row {
        int text, editor;
    };
    // The last row is the position after the final character, which is where a caret at the end of
    // the text stands.
    for (Row r : {Row{0, 0}, Row{2, 2}, Row{4, 3}, Row{6, 5}, Row{7, 6}, Row{10, 9}, Row{11, 10}})
        EXPECT_EQ(qt::EditorPosFromTextPos(t, r.text), r.editor) << r.text;
    EXPECT_EQ(qt::EditorPosFromTextPos(t, 3), 2) << "between CR and LF is at the break";
    // Going back, editor position 3 has to skip both characters of the pair and land on 4, not on
    // the LF at 3.
    for (Row r : {Row{0, 0}, Row{4, 3}, Row{7, 6}, Row{11, 10}})
        EXPECT_EQ(qt::TextPosFromEditorPos(t, r.editor), r.text);
    // The way back writes a break as CR LF, so text that held a lone LF or CR does not return in
    // its first form.
    EXPECT_EQ(qt::FromEditorText("a\nb"), "a\r\nb");
}

TEST_F(RuntimeQtTest, ClipboardTextKeepsItsBytesAndReadsOtherProgramsText) {
    Clipboard& cb = rt().clipboard();
    // Covers the conversion cases in one string: a Latin-1 letter, characters that move to other
    // code points, an unassigned byte and a CR LF.
    const std::string bytes = "caf\xE9 \x80 \x93quoted\x94\r\nsecond\x81 line";
    cb.SetText(bytes);
    // The run time's own text has to come back byte for byte, although the system clipboard holds
    // it as Unicode with bare LF.
    EXPECT_EQ(cb.GetText(), bytes);
    // What other programs see: Unicode with the platform's line ends.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8(
                  "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cquoted\xE2\x80\x9D\nsecond\xC2\x81 line"));

    // Another program's text: decoded to the code page, CR LF line ends.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\xE2\x82\xAC\xC3\xA9\nx\r\ny"));
    // The source mixes a lone LF with a CR LF. The first gains a CR, and the second must not end
    // up with two.
    EXPECT_EQ(cb.GetText(), "\x80\xE9\r\nx\r\ny");
    EXPECT_FALSE(cb.HasBitmap());

    // Two pixels wide and one high, as 0xAARRGGBB: opaque red, then half-transparent green.
    Clipboard::Bitmap bmp{2, 1, {0xFFFF0000u, 0x8000FF00u}};
    cb.SetBitmap(bmp);
    EXPECT_TRUE(cb.HasBitmap());
    // A bitmap replaces the text instead of lying beside it, so the text now reads as empty.
    EXPECT_EQ(cb.GetText(), "");
    // Converted first so that the pixel comparison does not depend on the format in which the
    // clipboard hands the image back.
    QImage image = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
    cb.Clear();
    EXPECT_FALSE(cb.HasBitmap());
    EXPECT_EQ(cb.GetText(), "");
}

// A form for the modal and z-order tests. Its OK button hides it, which ends a modal showing but
// keeps it loaded, while closing its window goes through OnQueryUnload and can be refused a chosen
// number of times.
class Dialog : public Form {
public:
    explicit Dialog(Runtime& rt, std::string caption = "Options")
        : Form(rt, "frmDialog", std::move(caption)) {}
    // How many more unload requests to turn down. Each refusal uses one up, so 1 means that the
    // first close fails and the second succeeds.
    int refusals = 0;
    // Counts refused and accepted requests alike.
    int queries = 0;

protected:
    void Declare() override {
        // In twips, so at 15 to the pixel 3000 is 200 pixels. Each Dialog gets the same place,
        // which the test of what lies under the pointer relies on to make two windows overlap.
        move(3000, 2250, 3000, 1500);
        add(Decl("pbOK", ControlKind::CommandButton, "OK", 150, 150, 1200, 450));
        add(Decl("lblInfo", ControlKind::Label, "Info", 1500, 150, 1200, 450));
        on("pbOK", Event::Click, [this](Control&, EventArgs&) { Hide(); });
    }
    // Setting `cancel` keeps the form loaded; leaving it alone lets the unload go ahead.
    void OnQueryUnload(bool& cancel, UnloadMode) override {
        ++queries;
        if (refusals > 0) {
            --refusals;
            cancel = true;
        }
    }
};

// Show(true) does not return until the dialog is closed or hidden, so whatever acts on the dialog
// has to be armed with whenModal beforehand. It then runs inside the modal loop, while this
// function's locals are still alive for the capture by reference.
TEST_F(RuntimeQtTest, ModalFormBlocksUntilClosedOrHidden) {
    Dialog owner(rt(), "Owner");
    owner.Show();
    Dialog dialog(rt());
    dialog.refusals = 1;
    int closes = 0;
    whenModal<qt::FormView>([&](qt::FormView& v) {
        EXPECT_EQ(&v.form(), &dialog);
        EXPECT_EQ(v.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(qt().loop().modalDepth(), 1);
        // Counted before each close, so a final 2 proves that the callback carried on after the
        // refused one.
        ++closes;
        v.close(); // refused by QueryUnload
        EXPECT_TRUE(dialog.loaded());
        ++closes;
        v.close();
    });
    dialog.Show(true);
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(dialog.loaded());
    // Both closes asked the form: the first was refused, the second accepted.
    EXPECT_EQ(dialog.queries, 2);
    EXPECT_EQ(qt().loop().modalDepth(), 0);

    // Hiding ends the modal loop as well; the form stays loaded.
    whenModal<qt::FormView>([&](qt::FormView& v) {
        // A real mouse event on the button's widget, so the path from Qt to the form's Click
        // handler and its Hide is tested too.
        QTest::mouseClick(qt().views().widget(v.form().ctl("pbOK")), Qt::LeftButton);
    });
    // The form was unloaded above, so this call loads it again. `refusals` is back at 0 by now.
    dialog.Show(true);
    EXPECT_TRUE(dialog.loaded());
    EXPECT_FALSE(dialog.visible());
    // The window must drop its modality with the hide, or a later plain showing would still block
    // the other windows.
    EXPECT_NE(qt().views().view(dialog)->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(errors.empty());
}

// What a form's window went through on screen: each show and hide, with
// whether it was already a modal dialog when it showed.
class ShowLog : public QObject {
public:
    // A filter on the application object sees events for every object in its thread, so the log
    // also catches a window that is created only after this point. QObject's destructor removes
    // the filter again.
    explicit ShowLog(const Form& form) : form_(form) {
        QApplication::instance()->installEventFilter(this);
    }
    std::vector<std::string> events;
    // Only watches: it returns false on each path, so the events still reach their targets.
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* v = dynamic_cast<qt::FormView*>(o);
        // Compares form addresses, because the owner's window is a FormView as well and its events
        // must stay out of the log.
        if (!v || &v->form() != &form_ || !v->isWindow())
            return false;
        // Qt::Dialog contains the Qt::Window bit, so the masked flags are compared with the whole
        // value; a test for nonzero would accept an ordinary window.
        if (e->type() == QEvent::Show)
            events.push_back(v->windowModality() == Qt::ApplicationModal &&
                                     (v->windowFlags() & Qt::Dialog) == Qt::Dialog
                                 ? "show modal dialog"
                                 : "show plain");
        else if (e->type() == QEvent::Hide)
            events.push_back("hide");
        return false;
    }

private:
    // A reference, so the form has to outlive the log.
    const Form& form_;
};

// Mapped, unmapped and mapped again before a window manager has taken it
// in, a window can stay unmapped for good: a modal form shows once, as the
// dialog it is.
TEST_F(RuntimeQtTest, ModalFormShowsOnceAlreadyModal) {
    Dialog owner(rt(), "Owner");
    owner.Show();
    Dialog dialog(rt());
    // OK only hides the dialog, so the second round shows a form that is still loaded, a different
    // path from the first showing.
    for (const char* round : {"first showing", "shown again after hiding"}) {
        SCOPED_TRACE(round);
        // A new log for each round, so events from the first do not count in the second.
        ShowLog log(dialog);
        std::vector<std::string> seen;
        whenModal<qt::FormView>([&](qt::FormView& v) {
            // Copied before the click, because hiding the dialog adds a "hide" to the log. The
            // copy holds just what happened up to the point where the dialog was ready for the
            // user.
            seen = log.events;
            QTest::mouseClick(qt().views().widget(v.form().ctl("pbOK")), Qt::LeftButton);
        });
        dialog.Show(true);
        EXPECT_EQ(seen, std::vector<std::string>{"show modal dialog"});
        EXPECT_FALSE(dialog.visible());
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(RuntimeQtTest, TopmostCaptionlessWindowAndWhatIsUnderThePointer) {
    Dialog ide(rt(), "Main - Microsoft Visual Basic [design]");
    ide.Show();
    Dialog bar(rt(), "");
    // Loaded but not shown: SetWindowPos has to make the window visible through SWP_SHOWWINDOW.
    bar.Load();
    Desktop& d = rt().desktop();
    // The four zeros are ignored under SWP_NOMOVE and SWP_NOSIZE, so the window keeps the place
    // where it overlaps the other form.
    d.SetWindowPos(bar.hwnd(), HWND_TOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    qt::FormView* view = qt().views().view(bar);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(view->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(view->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(d.active(), &ide) << "shown without activation";
    EXPECT_EQ(d.GetWindow(0, GW_HWNDFIRST), bar.hwnd());

    // Both windows at the same place: the topmost one is hit, its button
    // has a window, its label has none.
    QPoint button = qt().views().widget(bar.ctl("pbOK"))->mapToGlobal(QPoint(5, 5));
    QPoint label = qt().views().widget(bar.ctl("lblInfo"))->mapToGlobal(QPoint(5, 5));
    QCursor::setPos(button);
    // The pointer was moved through Qt, so the run time has to take the new position over before
    // GetCursorPos is asked for it.
    qt().views().syncCursor();
    EXPECT_EQ(d.GetCursorPos().x, button.x());
    EXPECT_EQ(d.WindowFromPoint(d.GetCursorPos()), bar.ctl("pbOK").hwnd());
    // A label is drawn on its form without a window handle, so the hit goes to the form.
    EXPECT_EQ(d.WindowFromPoint({label.x(), label.y()}), bar.hwnd());

    // Losing topmost puts the frame flags back to an ordinary window.
    d.SetWindowPos(bar.hwnd(), HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(view->windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt hides a window when its flags change, so the platform has to show it again after dropping
    // the topmost flag.
    EXPECT_TRUE(view->isVisible());
    // The frame depends on the caption: the empty one made the window frameless, and a text brings
    // the frame back while the window is open.
    bar.setCaption("Tinkerly");
    EXPECT_FALSE(view->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(errors.empty());
}

// Counts timer ticks and records delivered keys as readable text. The timer handler stops its own
// timer on the second tick, which tests disarming from inside the callback.
class Ticker : public Form {
public:
    explicit Ticker(Runtime& rt) : Form(rt, "frmTicker", "Ticker") {}
    int ticks = 0;
    std::vector<std::string> keys;

protected:
    void Declare() override {
        add(Decl("tmr", ControlKind::Timer));
        on("tmr", Event::Timer, [this](Control& c, EventArgs&) {
            if (++ticks == 2)
                c.setInterval(0);
        });
    }
    void OnKeys(const std::vector<KeyStroke>& strokes) override {
        keys.push_back(DescribeKeys(strokes));
    }
};

TEST_F(RuntimeQtTest, TimersTickOnQtAndQueuedKeysArriveWhenIdle) {
    Ticker form(rt());
    form.Show();
    Control& tmr = form.ctl("tmr");
    tmr.setInterval(5);
    EXPECT_TRUE(qt().loop().armed(tmr));
    // An ASSERT, since the checks that follow make no sense if the wait gave up after its five
    // seconds.
    ASSERT_TRUE(waitFor([&] { return form.ticks >= 2; }));
    EXPECT_FALSE(qt().loop().armed(tmr)) << "the second tick stopped its timer";
    // Gives a tick that was already queued the chance to arrive, which would push the count past
    // 2.
    QApplication::processEvents();
    EXPECT_EQ(form.ticks, 2);

    // The percent sign puts Alt on the group in parentheses only, so E comes with Alt and C
    // without. The keys are merely queued here.
    rt().SendKeys("%(E)C");
    EXPECT_TRUE(form.keys.empty());
    ASSERT_TRUE(waitFor([&] { return !form.keys.empty(); })) << "delivered once Qt is idle";
    EXPECT_EQ(form.keys[0], "Alt+E C");
    rt().SendKeys("{HOME}");
    // DoEvents delivers what is queued before it returns, so no wait is needed.
    rt().DoEvents();
    EXPECT_EQ(form.keys.size(), 2u);

    // Armed again, with an interval too long to elapse by accident, so that Unload meets a running
    // timer.
    tmr.setInterval(1000);
    form.Unload();
    EXPECT_FALSE(qt().loop().armed(tmr)) << "unloading stops the form's timers";
    EXPECT_TRUE(errors.empty());
}

TEST_F(RuntimeQtTest, HourglassAndPrintingToPdfWithoutAPrinter) {
    rt().screen().SetMousePointer(11);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt stacks override cursors. A second push here would need a second restore, and the pointer
    // would still be set after the single reset below.
    rt().screen().SetMousePointer(11);
    rt().screen().SetMousePointer(0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr)
        << "one restore undoes repeated hourglasses";

    // 1440 twips to the inch at 96 pixels to the inch gives 15.
    EXPECT_EQ(rt().desktop().twipsPerPixelX(), 15);
    EXPECT_EQ(rt().screenWidth(), QGuiApplication::primaryScreen()->geometry().width() * 15);

    // The PDF path is the stand-by for a machine without a printer, so the rest is skipped when
    // there is one. The pointer and screen checks above have run by then.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a printer";
    test::TempDir dir;
    qt::QtPrinter printer(dir / "out.pdf");
    std::vector<std::string> told;
    printer.setOnPdfWritten([&](const std::string& path) { told.push_back(path); });
    printer.SetOrientation(2);
    printer.SetFont("Courier New", 10, true);
    printer.PrintLine("Sub Main()");
    printer.NewPage();
    printer.PrintLine("End Sub \x80");
    // Finishes the document; the file is read and the callback's record checked only after this.
    printer.EndDoc();
    EXPECT_EQ(told, (std::vector<std::string>{dir / "out.pdf"})) << "the user learns where";
    EXPECT_EQ(printer.pagesPrinted(), 2);
    std::string pdf = test::FileBytes(dir / "out.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // The page tree of a PDF states its number of pages as /Count, so this checks the file itself
    // and not just the printer's own counter.
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);

    // Neither a printer nor a path to write to: the first line printed has to raise error 482.
    qt::QtPrinter nowhere;
    try {
        nowhere.PrintLine("x");
        FAIL() << "no printer and no PDF path";
    } catch (const BasicError& e) {
        EXPECT_EQ(e.number(), 482);
    }
}

// Callers count their own page lengths (the editor's 73 portrait and 57
// landscape lines, two of them blank, the count starting at 5): a page
// holds those lines, so the printer never breaks a page before they do.
TEST_F(RuntimeQtTest, APrintedPageHoldsTheLinesCallersCountOnIt) {
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a printer";
    struct Row {
        int orientation, lines;
    };
    // The callers' counts less the two blank lines: 73 - 2 = 71 in portrait (1) and 57 - 2 = 55 in
    // landscape (2).
    for (Row r : {Row{1, 71}, Row{2, 55}}) {
        test::TempDir dir;
        qt::QtPrinter printer(dir / "out.pdf");
        printer.SetOrientation(r.orientation);
        printer.SetFont("Courier", 10, false);
        for (int i = 0; i < r.lines; ++i)
            printer.PrintLine("line " + std::to_string(i));
        EXPECT_EQ(printer.pagesPrinted(), 1) << "orientation " << r.orientation;
        // Bold is tried as well, because its line height could differ and make the same number of
        // lines overflow.
        printer.SetFont("Courier", 10, true);
        for (int i = 0; i < r.lines; ++i)
            printer.PrintLine("' bold line " + std::to_string(i));
        // No NewPage was called: the first line past the full page opened page two by itself, and
        // the bold lines fit on it without starting a third.
        EXPECT_EQ(printer.pagesPrinted(), 2) << "a full page, then the next";
        printer.EndDoc();
        EXPECT_NE(test::FileBytes(dir / "out.pdf").find("/Count 2"), std::string::npos);
    }
}

} // namespace
} // namespace tk
