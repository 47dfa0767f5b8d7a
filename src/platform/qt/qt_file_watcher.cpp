/*
 * Gathers change signals from the system's watch into one Notify per path. The file and folder
 * signals both only add to pending_ and restart the settle timer, and flush empties the set when
 * that timer runs out. files_ keeps each path asked for even while no such file exists, which lets
 * a folder signal restore a lost watch.
 */
#include "platform/qt/qt_file_watcher.h"

#include <QFileInfo>

namespace tk::qt {

namespace {
// Each new signal restarts this wait: changes at 0, 100 and 200 ms give one flush at about 350 ms.
constexpr int kSettleMs = 150;
}

QtFileWatcher::QtFileWatcher() {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, [this] { flush(); });
    connect(&system_, &QFileSystemWatcher::fileChanged, this,
            [this](const QString& p) { fileChanged(p); });
    connect(&system_, &QFileSystemWatcher::directoryChanged, this,
            [this](const QString& d) { folderChanged(d); });
}

void QtFileWatcher::StartWatching(const std::string& path) {
    QString p = QString::fromStdString(path);
    files_.insert(p);
    if (QFileInfo::exists(p))
        system_.addPath(p);
    QString folder = QFileInfo(p).absolutePath();
    if (!system_.directories().contains(folder))
        system_.addPath(folder);
}

void QtFileWatcher::StopWatching(const std::string& path) {
    QString p = QString::fromStdString(path);
    files_.remove(p);
    system_.removePath(p);
    QString folder = QFileInfo(p).absolutePath();
    // The folder stays watched while another file asked for lies in it.
    for (const QString& f : files_)
        if (QFileInfo(f).absolutePath() == folder)
            return;
    system_.removePath(folder);
}

void QtFileWatcher::fileChanged(const QString& path) {
    if (!files_.contains(path))
        return;
    pending_.insert(path);
    settle_.start();
}

void QtFileWatcher::folderChanged(const QString& folder) {
    // A file written by rename (or deleted and made again) is watched anew.
    for (const QString& f : files_) {
        if (QFileInfo(f).absolutePath() != folder)
            continue;
        bool exists = QFileInfo::exists(f);
        bool watched = system_.files().contains(f);
        if (exists && !watched)
            system_.addPath(f);
        // A mismatch means the file came back or vanished; watched was read before addPath, so a
        // return still counts.
        if (exists != watched) {
            pending_.insert(f);
            settle_.start();
        }
    }
}

void QtFileWatcher::flush() {
    QSet<QString> paths;
    // Emptied before notifying, so signals raised meanwhile gather in a fresh set.
    paths.swap(pending_);
    for (const QString& p : paths) {
        if (QFileInfo::exists(p) && !system_.files().contains(p))
            system_.addPath(p);
        Notify(p.toStdString());
    }
}

} // namespace tk::qt
