/*
 * Answers the program's requests for standard dialogs. Message and input boxes go to their own
 * functions; the file, colour, font and printer dialogs are set up from the request, placed by
 * prepare and run modally. Their results are copied to the caller's argument only on acceptance,
 * so after a false return it is unchanged. Help works differently: one window that is not modal is
 * made on first use and then kept for later calls.
 */
#include "platform/qt/qt_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTreeView>

#include "files/file_system.h"
#include "platform/qt/dialog_placement.h"
#include "platform/qt/file_filter.h"
#include "platform/qt/fonts.h"
#include "platform/qt/help_window.h"
#include "platform/qt/input_box.h"
#include "platform/qt/message_box.h"
#include "platform/qt/windows1252.h"
#include "text/basic_error.h"

namespace tk::qt {

namespace {

// Common dialog flags the file dialogs honour.
constexpr long OFN_OVERWRITEPROMPT = 0x2;
constexpr long OFN_ALLOWMULTISELECT = 0x200;
constexpr long OFN_FILEMUSTEXIST = 0x1000;

// The ShowHelp command that hides the help window; any other value shows the file.
constexpr int HelpQuit = 2;

// Dialogs live on the heap and are watched: the window they belong to may
// be unloaded while they are open, which takes them along.
template <class D> struct Owned {
    // Turns null when the parent window deletes the dialog, so the destructor then deletes nothing
    // and run gives false even if the dialog was accepted.
    QPointer<D> d;
    template <class... A> explicit Owned(A&&... args) : d(new D(std::forward<A>(args)...)) {}
    ~Owned() { delete d.data(); }
    // Null once the dialog is gone: after run, use it only if run returned true.
    D* operator->() const { return d.data(); }
    // Shows it modally: true when accepted and still there.
    bool run() { return d->exec() == QDialog::Accepted && d; }
};

} // namespace

QtDialogs::QtDialogs(FileSystem& files) : files_(files) {}

// Defined where HelpWindow is a complete type, which deleting help_ needs.
QtDialogs::~QtDialogs() = default;

int QtDialogs::MsgBox(const std::string& text, int style, const std::string& title) {
    return ShowMessageBox(parent(), text, style, title, keepClear());
}

std::string QtDialogs::InputBox(const std::string& prompt, const std::string& title,
                                const std::string& defaultText) {
    return ShowInputBox(parent(), keepClear(), prompt, title, defaultText);
}

// To be called before the dialog is run. The message and input boxes do not come through here;
// they get the keepClear rectangles as an argument.
void QtDialogs::prepare(QWidget* dialog) const {
    PrepareDialog(dialog, keepClear(), Placement::Centred);
}

bool QtDialogs::FileDialog(const FileDialogRequest& r, std::string& chosenPath) {
    Owned<QFileDialog> dialog(parent());
    dialog->setObjectName(r.save ? "SaveAs" : "Open");
    QString title = FromWindows1252(r.title);
    if (title.isEmpty())
        title = r.save ? QStringLiteral("Save As") : QStringLiteral("Open");
    dialog->setWindowTitle(title);
    dialog->setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving has to accept a new name, and so does opening without OFN_FILEMUSTEXIST. The multiple
    // selection flag is tested first, so flags of 0x1200 give ExistingFiles.
    if (r.save)
        dialog->setFileMode(QFileDialog::AnyFile);
    else if (r.flags & OFN_ALLOWMULTISELECT)
        dialog->setFileMode(QFileDialog::ExistingFiles);
    else
        dialog->setFileMode((r.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                          : QFileDialog::AnyFile);
    // Qt asks before overwriting unless told not to, so the missing flag is what needs an option.
    if (r.save && !(r.flags & OFN_OVERWRITEPROMPT))
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters = NameFilters(r.filter);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        // The index counts from 1: of three filters, 2 selects filters[1], while 0 or 4 falls back
        // to filters[0].
        int i = r.filterIndex >= 1 && r.filterIndex <= filters.size() ? r.filterIndex - 1 : 0;
        dialog->selectNameFilter(filters[i]);
    }
    if (!r.defaultExt.empty())
        dialog->setDefaultSuffix(FromWindows1252(r.defaultExt));
    std::string dir = r.initDir;
    std::string name = r.fileName;
    // Either kind of slash ends the folder part. With no initial folder, "docs\a.txt" gives the
    // folder "docs" and the name "a.txt"; an initial folder that was given wins, and the name's
    // own folder is dropped.
    std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) {
        if (dir.empty())
            dir = name.substr(0, slash);
        name = name.substr(slash + 1);
    }
    // The folder is set before the file is selected, because the bare name is taken within it.
    if (!dir.empty())
        dialog->setDirectory(PathToQt(files_.Resolve(dir)));
    if (!name.empty())
        dialog->selectFile(PathToQt(name));
    // Its own size and column widths cut the size, type and date short.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Nine tenths of the screen is the limit: with 800 x 480 available the minimum becomes 720
        // x 432.
        QSize room = screen->availableGeometry().size() * 9 / 10;
        dialog->setMinimumSize(QSize(760, 440).boundedTo(room));
    }
    for (QTreeView* details : dialog->findChildren<QTreeView*>()) {
        QHeaderView* header = details->header();
        // The name column takes the room the others leave. Its mode is set last, since the call
        // for all columns would overwrite it, and a stretched last column would compete for the
        // same room.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    prepare(dialog.d);
    if (!dialog.run() || dialog->selectedFiles().isEmpty())
        return false;
    chosenPath = PathFromQt(dialog->selectedFiles().front());
    return true;
}

// Red is in the lowest byte: 0xFF8000 opens with red 0, green 128 and blue 255. Bits above the
// lower 24 are ignored and come back as zero.
bool QtDialogs::ColorDialog(long& color) {
    // Basic colours are &H00BBGGRR.
    QColor initial(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                   static_cast<int>((color >> 16) & 0xFF));
    Owned<QColorDialog> dialog(initial, parent());
    dialog->setObjectName("Color");
    prepare(dialog.d);
    if (!dialog.run())
        return false;
    QColor c = dialog->selectedColor();
    color = static_cast<long>(c.red()) | (static_cast<long>(c.green()) << 8) |
            (static_cast<long>(c.blue()) << 16);
    return true;
}

bool QtDialogs::FontDialog(FontChoice& font) {
    Owned<QFontDialog> dialog(ToQFont(font), parent());
    dialog->setObjectName("Font");
    prepare(dialog.d);
    if (!dialog.run())
        return false;
    QFont f = dialog->selectedFont();
    font.name = ToWindows1252(f.family());
    // The point size is -1 for a font sized in pixels; the caller's size is then kept.
    font.size = f.pointSizeF() > 0 ? f.pointSizeF() : font.size;
    font.bold = f.bold();
    font.italic = f.italic();
    font.underline = f.underline();
    font.strikethru = f.strikeOut();
    return true;
}

bool QtDialogs::PrinterDialog(PrinterChoice& choice) {
    // Declared before the dialog so that it outlives it: the dialog works on this printer, and the
    // results are read from it.
    QPrinter printer;
    printer.setCopyCount(choice.copies > 0 ? choice.copies : 1);
    // 2 means landscape and any other value portrait; what is written back is either 1 or 2.
    printer.setPageOrientation(choice.orientation == 2 ? QPageLayout::Landscape
                                                       : QPageLayout::Portrait);
    // A first page without a last one is a range of one page: 3 and 0 become 3 to 3. Without a
    // first page no range is set.
    if (choice.fromPage > 0)
        printer.setFromTo(choice.fromPage, choice.toPage > 0 ? choice.toPage : choice.fromPage);
    Owned<QPrintDialog> dialog(&printer, parent());
    dialog->setObjectName("Print");
    prepare(dialog.d);
    if (!dialog.run())
        return false;
    choice.copies = printer.copyCount();
    choice.fromPage = printer.fromPage();
    choice.toPage = printer.toPage();
    choice.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    return true;
}

void QtDialogs::ShowHelp(const std::string& helpFile, int command) {
    if (command == HelpQuit) {
        // Hidden, not destroyed, so the next request finds the window where the user left it.
        if (help_)
            help_->hide();
        return;
    }
    // Checked before the window is created or changed, so a bad name leaves help that is already
    // open as it was.
    if (helpFile.empty() || !files_.Exists(helpFile) || files_.IsDirectory(helpFile))
        Raise(err::FileNotFound, "Help file not found: " + helpFile);
    std::string text = files_.ReadAll(helpFile);
    if (!help_) {
        // Without a parent, so it does not go away with a form.
        help_ = std::make_unique<HelpWindow>();
        // First shown in the middle of the screen; later where the user left it.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            help_->move(screen->availableGeometry().center() - help_->rect().center());
    }
    help_->Open(helpFile, text);
    // Showing a visible window changes nothing, so raising and activating are what bring it to the
    // front on later calls.
    help_->show();
    help_->raise();
    help_->activateWindow();
}

} // namespace tk::qt
