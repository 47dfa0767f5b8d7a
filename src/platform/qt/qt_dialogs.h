#pragma once
// Message and input boxes, the common dialogs and the help viewer, as Qt
// dialogs over the active form's window.

#include <functional>
#include <memory>
#include <vector>

#include <QRect>

#include "platform/services.h"

class QWidget;

namespace tk {
class FileSystem;
}

namespace tk::qt {

class HelpWindow;

class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(FileSystem& files);
    ~QtDialogs() override;

    // The window the dialogs belong to (the active form's), asked each time.
    void setParentProvider(std::function<QWidget*()> p) { parent_ = std::move(p); }
    // The screen rectangles of windows that stay on top: dialogs open clear of them.
    void setKeepClearProvider(std::function<std::vector<QRect>()> p) { keepClear_ = std::move(p); }

    int MsgBox(const std::string& text, int style, const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    bool FileDialog(const FileDialogRequest& request, std::string& chosenPath) override;
    bool ColorDialog(long& color) override;
    bool FontDialog(FontChoice& font) override;
    bool PrinterDialog(PrinterChoice& printer) override;
    void ShowHelp(const std::string& helpFile, int command) override;

    // The help viewer, once a help file was shown.
    HelpWindow* helpWindow() const { return help_.get(); }

private:
    QWidget* parent() const { return parent_ ? parent_() : nullptr; }
    std::vector<QRect> keepClear() const {
        return keepClear_ ? keepClear_() : std::vector<QRect>{};
    }
    void prepare(QWidget* dialog) const;
    FileSystem& files_;
    std::function<QWidget*()> parent_;
    std::function<std::vector<QRect>()> keepClear_;
    std::unique_ptr<HelpWindow> help_;
};

} // namespace tk::qt
