#pragma once
// The help viewer: a help file is Markdown text (ASCII or Windows-1252)
// whose headings make the contents list beside the text. Opening a file
// shows it at its contents: the first heading, the text scrolled to the top.

#include <QWidget>

#include <string>
#include <vector>

#include "platform/help_headings.h"

class QTextBrowser;
class QTreeWidget;

namespace tk::qt {

class HelpWindow : public QWidget {
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the text of `file` (a path, for the title) at its contents.
    void Open(const std::string& file, const std::string& text);
    const std::string& file() const { return file_; }
    QTextBrowser* browser() const { return browser_; }
    QTreeWidget* contents() const { return contents_; }
    // Scrolls the text to the heading with this title; false when there is none.
    bool GoTo(const QString& heading);

private:
    std::string file_;
    QTreeWidget* contents_;
    QTextBrowser* browser_;
};

} // namespace tk::qt
