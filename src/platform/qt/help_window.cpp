/*
 * Shows a help text beside a tree of its headings. Picking a heading in the tree or clicking a
 * link in the text ends in GoTo, which finds the title in the document and scrolls to it. Open
 * replaces text and tree together and leaves the view at the top.
 */
#include "platform/qt/help_window.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>

#include "platform/qt/windows1252.h"
#include "text/strings.h"

namespace tk::qt {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("HelpWindow");
    auto* split = new QSplitter(this);
    contents_ = new QTreeWidget(split);
    contents_->setObjectName("contents");
    contents_->setHeaderHidden(true);
    browser_ = new QTextBrowser(split);
    browser_->setObjectName("text");
    // Otherwise the browser would follow a click itself and load the target in place of the help
    // text.
    browser_->setOpenLinks(false);
    split->setStretchFactor(1, 3);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
    resize(760, 540);
    connect(contents_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            GoTo(item->text(0));
    });
    // A link to "#getting-started" looks for the heading "getting started"; a link without a
    // fragment does nothing.
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.hasFragment())
            GoTo(url.fragment().replace('-', ' '));
    });
}

void HelpWindow::Open(const std::string& file, const std::string& text) {
    file_ = file;
    browser_->setMarkdown(FromWindows1252(text));
    contents_->clear();
    // Slot n-1 holds the latest heading of level n. With levels 1, 3, 2 the 3 finds no level 2 and
    // goes under the 1; the 2 then cuts the list to two slots, dropping the 3, and goes under the
    // 1 too.
    std::vector<QTreeWidgetItem*> parents; // by level
    for (const HelpHeading& h : HelpHeadings(text)) {
        QTreeWidgetItem* parent = nullptr;
        for (int l = h.level - 1; l >= 1 && !parent; --l)
            if (static_cast<int>(parents.size()) >= l)
                parent = parents[static_cast<std::size_t>(l - 1)];
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(contents_);
        item->setText(0, FromWindows1252(h.title));
        parents.resize(static_cast<std::size_t>(h.level), nullptr);
        parents[static_cast<std::size_t>(h.level - 1)] = item;
    }
    contents_->expandToDepth(0);
    QString name = PathToQt(file);
    name = name.mid(name.lastIndexOf('/') + 1);
    setWindowTitle(browser_->documentTitle().isEmpty() ? name : browser_->documentTitle());
    if (contents_->topLevelItemCount() > 0) {
        // Selecting the first heading must not run GoTo here.
        QSignalBlocker block(contents_);
        contents_->setCurrentItem(contents_->topLevelItem(0));
        setWindowTitle(contents_->topLevelItem(0)->text(0));
    }
    browser_->verticalScrollBar()->setValue(0);
}

// Case and outer spaces do not count; of equal titles the first one wins.
bool HelpWindow::GoTo(const QString& heading) {
    QTextDocument* doc = browser_->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() == 0)
            continue;
        if (b.text().trimmed().compare(heading.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        QRectF r = doc->documentLayout()->blockBoundingRect(b);
        browser_->verticalScrollBar()->setValue(static_cast<int>(r.top()));
        return true;
    }
    return false;
}

} // namespace tk::qt
