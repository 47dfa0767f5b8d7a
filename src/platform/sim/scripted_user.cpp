/*
 * Answers dialogs without showing anything. Each kind of dialog takes the front entry of its own
 * queue, and an empty queue falls back to a fixed reply: the default button, the value passed in,
 * or cancel for files. An empty optional in a queue means the user cancels. Answered dialogs are
 * logged in one shared list, in the order they came up, so a test can check them afterwards.
 */
#include "platform/sim/scripted_user.h"

#include "files/file_system.h"
#include "text/basic_error.h"

namespace tk {

int ScriptedUser::DefaultAnswer(int style) {
    // The low three bits of the style choose the button set; the rest is ignored. Style 36 is 32 +
    // 4, so it counts as 4 and answers Yes.
    switch (style & 7) {
    case 2:
        return answer::Abort;
    case 3:
    case 4:
        return answer::Yes;
    case 5:
        return answer::Retry;
    default:
        return answer::OK;
    }
}

bool ScriptedUser::HasButton(int style, int a) {
    switch (style & 7) {
    case 0:
        return a == answer::OK;
    case 1:
        return a == answer::OK || a == answer::Cancel;
    case 2:
        return a == answer::Abort || a == answer::Retry || a == answer::Ignore;
    case 3:
        return a == answer::Yes || a == answer::No || a == answer::Cancel;
    case 4:
        return a == answer::Yes || a == answer::No;
    case 5:
        return a == answer::Retry || a == answer::Cancel;
    default:
        return true; // not a button set of Basic's: any answer stands
    }
}

// Returns copies, which stay valid while the log grows.
std::vector<ShownDialog> ScriptedUser::messageBoxes() const {
    std::vector<ShownDialog> boxes;
    for (const auto& s : shown_)
        if (s.kind == "MsgBox")
            boxes.push_back(s);
    return boxes;
}

int ScriptedUser::MsgBox(const std::string& text, int style, const std::string& title) {
    int a = DefaultAnswer(style);
    if (!msgBoxAnswers_.empty()) {
        a = msgBoxAnswers_.front();
        msgBoxAnswers_.pop_front();
        // Only queued answers are checked, for instance Cancel for a style 4 box, which has just
        // Yes and No. The answer is already used up by then, and the box does not reach the log.
        if (!HasButton(style, a))
            throw UnfitAnswer{"the answer " + std::to_string(a) + " is no button of the box \"" +
                              title + "\" (style " + std::to_string(style) + ")"};
    }
    shown_.push_back({"MsgBox", text, style, title, std::to_string(a), {}});
    return a;
}

std::string ScriptedUser::InputBox(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText) {
    // With nothing queued the user accepts the proposed text.
    std::optional<std::string> a = defaultText;
    if (!inputAnswers_.empty()) {
        a = inputAnswers_.front();
        inputAnswers_.pop_front();
    }
    shown_.push_back({"InputBox", prompt, 0, title, a ? *a : std::string("<cancel>"), {}});
    // Cancelling and entering nothing both return ""; only the log's "<cancel>" tells them apart.
    return a ? *a : std::string();
}

bool ScriptedUser::FileDialog(const FileDialogRequest& request, std::string& chosenPath) {
    std::optional<std::string> a; // nothing queued: the user cancels
    if (!fileAnswers_.empty()) {
        a = fileAnswers_.front();
        fileAnswers_.pop_front();
    }
    // The log takes the filter as its text and the flags as its style. It is written before the
    // cancel check, so cancelled dialogs appear too.
    shown_.push_back({request.save ? "Save As" : "Open", request.filter,
                      static_cast<int>(request.flags), request.title,
                      a ? *a : std::string("<cancel>"), request.initDir});
    // On cancel chosenPath keeps what the caller had in it.
    if (!a)
        return false;
    chosenPath = *a;
    return true;
}

bool ScriptedUser::ColorDialog(long& color) {
    // Starts from the caller's colour, so an empty queue means OK with nothing changed. The font
    // and printer dialogs work the same way.
    std::optional<long> a = color;
    if (!colorAnswers_.empty()) {
        a = colorAnswers_.front();
        colorAnswers_.pop_front();
    }
    shown_.push_back({"Color", "", 0, "", a ? std::to_string(*a) : std::string("<cancel>"), {}});
    if (!a)
        return false;
    color = *a;
    return true;
}

bool ScriptedUser::FontDialog(FontChoice& font) {
    std::optional<FontChoice> a = font;
    if (!fontAnswers_.empty()) {
        a = fontAnswers_.front();
        fontAnswers_.pop_front();
    }
    // Only the font's name is logged; size and styles reach the caller alone.
    shown_.push_back({"Font", "", 0, "", a ? a->name : std::string("<cancel>"), {}});
    if (!a)
        return false;
    font = *a;
    return true;
}

bool ScriptedUser::PrinterDialog(PrinterChoice& printer) {
    std::optional<PrinterChoice> a = printer;
    if (!printerAnswers_.empty()) {
        a = printerAnswers_.front();
        printerAnswers_.pop_front();
    }
    shown_.push_back(
        {"Print", "", 0, "", a ? std::to_string(a->copies) : std::string("<cancel>"), {}});
    if (!a)
        return false;
    printer = *a;
    return true;
}

void ScriptedUser::ShowHelp(const std::string& helpFile, int command) {
    // Checked before logging, so a help file that does not exist raises the error and leaves no
    // entry.
    if (helpFile.empty() || !files_.Exists(helpFile))
        Raise(err::FileNotFound, "Help file not found: " + helpFile);
    shown_.push_back({"Help", helpFile, command, "", "", {}});
}

} // namespace tk
