// List boxes and the drive, directory and file lists.

#include <QDir>

#include "files/file_system.h"
#include "platform/form.h"
#include "platform/qt/control_kinds.h"
#include "platform/qt/form_view.h"
#include "platform/qt/qt_views.h"
#include "platform/qt/windows1252.h"
#include "platform/runtime.h"

namespace tk::qt {

namespace {

FileSystem& FilesOf(const Control& c) {
    return c.form().runtime().files();
}

// The directory a list shows: its path, or the current directory when the
// program has not set one.
std::string ShownDirectory(const Control& c) {
    if (!c.path().empty())
        return FilesOf(c).Resolve(c.path());
    return PathFromQt(QDir::currentPath());
}

// Ends at "/" however often it is applied: "/usr/lib" gives "/usr", then "/". DirView's loop over
// the ancestors relies on this to stop.
std::string Parent(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

// A directory that already ends in a slash gets no second one: "/" and "usr" give "/usr".
std::string Join(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

} // namespace

// The selection mode and the signal to listen to are both picked here from multiSelect;
// syncContent does not revisit them.
ListView::ListView(FormView& owner, Control& c, QWidget* parent) : ControlView(owner, c) {
    list_ = new QListWidget(parent);
    list_->setSelectionMode(c.multiSelect() ? QAbstractItemView::MultiSelection
                                            : QAbstractItemView::SingleSelection);
    setWidget(list_);
    // Qt delivers an item view's mouse events to its viewport, not to the list widget itself.
    watch(list_->viewport());
    if (c.multiSelect()) {
        // With multiple selection each click matters, including one that switches a row off, so
        // the click itself is reported.
        QObject::connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            if (syncing())
                return;
            int row = list_->row(item);
            // Passes on the row number and not the item, since a sync may clear the list and
            // delete its items. The sync afterwards brings the widget in line with whatever the
            // model holds by then.
            user([c = &control(), row] { c->form().UserChoose(*c, row); });
            sync();
        });
    } else {
        // The selection, not the current row: Qt moves the current row to the
        // first item when the list gets the focus, which chooses nothing.
        QObject::connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
            // syncContent changes the selection too, which sends this same signal; without the
            // check, the model's own state would come back as a user's choice.
            if (syncing())
                return;
            QList<QListWidgetItem*> picked = list_->selectedItems();
            if (picked.size() != 1)
                return;
            int row = list_->row(picked.front());
            // The model already has this row, so there is no new choice to report.
            if (row == control().listIndex())
                return;
            user([c = &control(), row] { c->form().UserChoose(*c, row); });
            sync();
        });
    }
}

// Rows are rebuilt only when their texts differ from the model's, so a mere change of selection
// leaves the items in place. The current row and the selection are then set separately.
void ListView::syncContent() {
    const Control& c = control();
    const auto& items = c.items();
    bool same = list_->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < list_->count(); ++i)
        same = list_->item(i)->text() == FromWindows1252(items[static_cast<std::size_t>(i)]);
    if (!same) {
        list_->clear();
        for (const auto& item : items)
            list_->addItem(FromWindows1252(item));
    }
    // NoUpdate moves the current row without touching the selection, which the loop below takes
    // from the model.
    if (list_->currentRow() != c.listIndex())
        list_->setCurrentRow(c.listIndex(), QItemSelectionModel::NoUpdate);
    for (int i = 0; i < list_->count(); ++i) {
        // With multiple selection every row has its own flag; otherwise only the row at listIndex
        // is on.
        bool on = c.multiSelect() ? c.selected(i) : i == c.listIndex();
        if (list_->item(i)->isSelected() != on)
            list_->item(i)->setSelected(on);
    }
}

DriveView::DriveView(FormView& owner, Control& c, QWidget* parent) : ControlView(owner, c) {
    combo_ = new QComboBox(parent);
    setWidget(combo_);
    // Qt sends activated only when the user picks an entry, not when syncContent calls
    // setCurrentIndex.
    QObject::connect(combo_, &QComboBox::activated, this, [this](int index) {
        if (syncing() || index < 0)
            return;
        std::string drive = PathFromQt(combo_->itemText(index));
        user([c = &control(), drive] { c->setPath(drive); });
        sync();
    });
}

void DriveView::syncContent() {
    // The roots and mount points the model lists; a drive the program
    // named is offered too.
    QStringList drives;
    for (const std::string& root : control().items())
        drives << PathToQt(root);
    QString current = PathToQt(control().path());
    if (!current.isEmpty() && !drives.contains(current))
        drives << current;
    QStringList shown;
    for (int i = 0; i < combo_->count(); ++i)
        shown << combo_->itemText(i);
    if (shown != drives) {
        combo_->clear();
        combo_->addItems(drives);
    }
    // A path that is set was added above if it was missing, so indexOf finds it: roots "/" and
    // "/mnt" with the path "/data" give index 2. Without a path the first entry is shown.
    combo_->setCurrentIndex(current.isEmpty() ? 0 : static_cast<int>(drives.indexOf(current)));
}

DirView::DirView(FormView& owner, Control& c, QWidget* parent) : ControlView(owner, c) {
    list_ = new QListWidget(parent);
    setWidget(list_);
    watch(list_->viewport());
    QObject::connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (syncing() || !item)
            return;
        // The path comes from the item's data because the visible text is indented and holds only
        // the last part of the name.
        std::string path = item->data(Qt::UserRole).toByteArray().toStdString();
        user([c = &control(), path] { c->setPath(path); });
        sync();
    });
}

void DirView::syncContent() {
    std::string dir = ShownDirectory(control());
    // The listing belongs to the path: while that stays the same, the directory is not read again
    // and the rows stay as they are.
    if (dir == shownPath_)
        return;
    shownPath_ = dir;
    list_->clear();
    std::vector<std::string> chain;
    // Walks up from the directory and inserts each ancestor in front, so "/usr/lib" gives "/",
    // "/usr", "/usr/lib".
    for (std::string p = dir;; p = Parent(p)) {
        chain.insert(chain.begin(), p);
        if (p == "/" || p.empty())
            break;
    }
    int depth = 0;
    auto add = [this](const std::string& path, const std::string& name, int level) {
        // Passing list_ to the constructor appends the item and makes the list its owner. Each
        // level indents by two blanks.
        auto* item = new QListWidgetItem(QString(level * 2, ' ') + PathToQt(name), list_);
        item->setData(Qt::UserRole, QByteArray::fromStdString(path));
        return item;
    };
    QListWidgetItem* current = nullptr;
    for (const std::string& p : chain) {
        std::size_t slash = p.find_last_of('/');
        // The root has nothing after its slash, so it is shown whole. When the loop ends, current
        // is the last item of the chain, the directory itself.
        current = add(p, p == "/" ? p : p.substr(slash + 1), depth++);
    }
    std::vector<std::string> subdirs;
    try {
        subdirs = FilesOf(control()).ListDirectories(dir);
    } catch (const std::exception&) {
        // An unreadable directory shows no subdirectories.
    }
    // All subdirectories share the level after the directory's own: below "/usr/lib", which is at
    // level 2, they stand at level 3 with six blanks.
    for (const std::string& name : subdirs)
        add(Join(dir, name), name, depth);
    list_->setCurrentItem(current);
}

FileView::FileView(FormView& owner, Control& c, QWidget* parent) : ControlView(owner, c) {
    list_ = new QListWidget(parent);
    setWidget(list_);
    watch(list_->viewport());
    // A click chooses the file (FileName) and raises Click, as the model does.
    QObject::connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (syncing() || !item)
            return;
        int row = list_->row(item);
        user([c = &control(), row] { c->form().UserChoose(*c, row); });
        sync();
    });
}

// The names the model lists for its path and pattern.
void FileView::syncContent() {
    // As in ListView, rows are rebuilt only on a difference, but the names are converted as paths
    // and not as Windows-1252 text.
    const auto& items = control().items();
    bool same = list_->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < list_->count(); ++i)
        same = list_->item(i)->text() == PathToQt(items[static_cast<std::size_t>(i)]);
    if (!same) {
        list_->clear();
        for (const std::string& name : items)
            list_->addItem(PathToQt(name));
    }
    int row = control().listIndex();
    // Changing the current row does not send itemClicked, so this update is not mistaken for a
    // choice.
    if (list_->currentRow() != row)
        list_->setCurrentRow(row);
}

} // namespace tk::qt
