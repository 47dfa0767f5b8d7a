/*
 * Builds the backend's parts and joins them through callbacks, so that the dialogs, loop and
 * desktop reach the views without owning them. Timer code runs through the views' run, whose error
 * handler comes back here to show a message box. The destructor undoes the links before the views
 * go.
 */
#include "platform/qt/qt_platform.h"

#include <QCoreApplication>

#include "files/real_file_system.h"

namespace tk::qt {

// ownFiles_ is filled only when no file system is passed in, and must be initialised before
// files_, which may point into it.
QtPlatform::QtPlatform(QtSettings settings, FileSystem* files)
    : settings_(std::move(settings)),
      ownFiles_(files ? nullptr : std::make_unique<RealFileSystem>()),
      files_(files ? files : ownFiles_.get()), dialogs_(*files_), printer_(settings_.pdfPath),
      runtime_(desktop,
               Services{clipboard_, dialogs_, loop_, screen_, printer_, *files_, watcher_}) {
    QtScreen::Measure(desktop);
    if (QCoreApplication::applicationName().isEmpty())
        QCoreApplication::setApplicationName(QString::fromStdString(settings_.appTitle));
    loop_.attach(runtime_);
    views_ = std::make_unique<QtViews>(runtime_);
    // The callbacks hold this plain pointer, so they must not be called once views_ is reset.
    QtViews* views = views_.get();
    loop_.setDispatcher([views](const std::function<void()>& f) { views->run(f); });
    loop_.setModalHook([views](Form& f, bool modal) { views->setModal(f, modal); });
    dialogs_.setParentProvider([views] { return views->activeWidget(); });
    printer_.setOnPdfWritten([this](const std::string& path) {
        dialogs_.MsgBox("There is no printer: the pages were written to " + path + ".", 64,
                        settings_.appTitle);
    });
    dialogs_.setKeepClearProvider([views] { return views->topmostRects(); });
    desktop.setChildHitTest([views](const Window& w, Point p) { return views->hitTest(w, p); });
    views_->setErrorHandler([this](int number, const std::string& description) {
        std::string text = "Run-time error '" + std::to_string(number) + "':\n\n" + description;
        dialogs_.MsgBox(text, 16, settings_.appTitle);
    });
}

QtPlatform::~QtPlatform() {
    desktop.setChildHitTest(nullptr);
    dialogs_.setParentProvider(nullptr);
    dialogs_.setKeepClearProvider(nullptr);
    printer_.setOnPdfWritten(nullptr);
    loop_.setDispatcher(nullptr);
    loop_.setModalHook(nullptr);
    // The views unregister from the run time and desktop as they are destroyed, so both must still
    // exist here.
    views_.reset();
    loop_.detach();
}

} // namespace tk::qt
