#pragma once
// The file watcher over QFileSystemWatcher. A file replaced by a rename
// drops out of the system's watch, so each file's folder is watched too
// and the file taken back when it is there again. Reports are gathered for
// a moment, so a program writing in several steps is told of once.

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QTimer>

#include "platform/file_watcher.h"

namespace tk::qt {

class QtFileWatcher : public QObject, public FileWatcher {
public:
    QtFileWatcher();

protected:
    void StartWatching(const std::string& path) override;
    void StopWatching(const std::string& path) override;

private:
    void fileChanged(const QString& path);
    void folderChanged(const QString& folder);
    void flush();
    QFileSystemWatcher system_;
    QSet<QString> files_; // the files asked for, as given
    QSet<QString> pending_;
    QTimer settle_;
};

} // namespace tk::qt
