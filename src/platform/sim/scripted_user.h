#pragma once
// The user of the simulation: answers boxes and dialogs from queues that a
// test or scenario fills beforehand, keeps a log of everything shown, and
// acts on modal forms through a callback.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace tk {

class FileSystem;
class Form;

struct ShownDialog {
    std::string kind; // "MsgBox", "InputBox", "Open", "Save As", "Color", "Font", "Print", "Help"
    std::string text; // message, prompt, or help file
    int style = 0;
    std::string title;
    std::string answer; // what the user answered, as text
    std::string folder; // file dialogs: the folder it opened in
};

// Raised when the answer queued for a message box names a button the box
// does not have. Not a std::exception, so "errors ignored" steps let it
// pass, as UnansweredModal.
struct UnfitAnswer {
    std::string message;
};

class ScriptedUser : public Dialogs {
public:
    explicit ScriptedUser(FileSystem& files) : files_(files) {}

    // Queues, consumed in order.
    void answerMsgBox(int answer) { msgBoxAnswers_.push_back(answer); }
    void answerInputBox(std::optional<std::string> text) {
        inputAnswers_.push_back(std::move(text));
    }
    void answerFileDialog(std::optional<std::string> path) {
        fileAnswers_.push_back(std::move(path));
    }
    void answerColor(std::optional<long> color) { colorAnswers_.push_back(color); }
    void answerFont(std::optional<FontChoice> font) { fontAnswers_.push_back(std::move(font)); }
    void answerPrinter(std::optional<PrinterChoice> p) { printerAnswers_.push_back(p); }

    // Acts on a modal form; returns false when it has nothing to do, which
    // would leave the form open for ever.
    using ModalDriver = std::function<bool(Form&)>;
    void setModalDriver(ModalDriver d) { modalDriver_ = std::move(d); }
    bool driveModal(Form& form) { return modalDriver_ && modalDriver_(form); }

    const std::vector<ShownDialog>& shown() const { return shown_; }
    std::vector<ShownDialog> messageBoxes() const;

    // The button a box answers with when no answer was queued: its first.
    static int DefaultAnswer(int style);
    // Whether a box of `style` has the button `answer`.
    static bool HasButton(int style, int answer);

    int MsgBox(const std::string& text, int style, const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    bool FileDialog(const FileDialogRequest& request, std::string& chosenPath) override;
    bool ColorDialog(long& color) override;
    bool FontDialog(FontChoice& font) override;
    bool PrinterDialog(PrinterChoice& printer) override;
    void ShowHelp(const std::string& helpFile, int command) override;

private:
    FileSystem& files_;
    std::deque<int> msgBoxAnswers_;
    std::deque<std::optional<std::string>> inputAnswers_;
    std::deque<std::optional<std::string>> fileAnswers_;
    std::deque<std::optional<long>> colorAnswers_;
    std::deque<std::optional<FontChoice>> fontAnswers_;
    std::deque<std::optional<PrinterChoice>> printerAnswers_;
    ModalDriver modalDriver_;
    std::vector<ShownDialog> shown_;
};

} // namespace tk
