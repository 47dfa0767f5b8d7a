#pragma once
// The services a backend provides besides the desktop: clipboard, the
// standard boxes and dialogs, the event loop with its timers, the mouse
// pointer and the printer. The simulated backend answers them from a
// scripted user and a virtual clock; the Qt backend from real widgets.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/message_box_codes.h"

namespace tk {

class Form;
class Control;

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string GetText() = 0; // "" when the clipboard holds no text
    virtual void SetText(const std::string& text) = 0;
    virtual void Clear() = 0;
    // A bitmap as 32-bit BGRA rows, top row first.
    struct Bitmap {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
    };
    virtual void SetBitmap(const Bitmap& bitmap) = 0;
    virtual bool HasBitmap() = 0;
    // The bitmap held, or an empty one (width 0).
    virtual Bitmap GetBitmap() = 0;
};

// What a file, colour, font or printer dialog is asked and answers. The
// common dialog control fills it from its properties.
struct FileDialogRequest {
    bool save = false;
    std::string title, fileName, filter, initDir, defaultExt;
    int filterIndex = 1;
    long flags = 0;
};
struct FontChoice {
    std::string name = "MS Sans Serif";
    double size = 8.25;
    bool bold = false, italic = false, underline = false, strikethru = false;
};
struct PrinterChoice {
    int copies = 1;
    int fromPage = 0, toPage = 0;
    int orientation = 1; // 1 portrait, 2 landscape
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Returns the answer 1..7 for the button chosen.
    virtual int MsgBox(const std::string& text, int style, const std::string& title) = 0;
    // Returns the text entered, "" on cancel.
    virtual std::string InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) = 0;
    // Each returns false when the user cancelled.
    virtual bool FileDialog(const FileDialogRequest& request, std::string& chosenPath) = 0;
    virtual bool ColorDialog(long& color) = 0;
    virtual bool FontDialog(FontChoice& font) = 0;
    virtual bool PrinterDialog(PrinterChoice& printer) = 0;
    // Shows a help file at its contents (command 3) or other command;
    // raises an error when the file does not exist.
    virtual void ShowHelp(const std::string& helpFile, int command) = 0;
};

class EventLoop {
public:
    virtual ~EventLoop() = default;
    // Milliseconds since the loop began (the virtual clock in the simulation).
    virtual std::int64_t Now() const = 0;
    // Lets pending window messages be processed.
    virtual void DoEvents() = 0;
    // A timer control's interval became `ms` (0 stops it).
    virtual void ArmTimer(Control& timer, int ms) = 0;
    virtual void DisarmTimer(Control& timer) = 0;
    // Runs until the form is hidden or unloaded.
    virtual void RunModal(Form& form) = 0;
};

struct TextExtent {
    int width = 0, height = 0; // pixels
};

// Mouse pointer shapes, as Basic numbers them.
namespace pointer {
inline constexpr int Default = 0, Hourglass = 11;
}

class Screen {
public:
    virtual ~Screen() = default;
    virtual int MousePointer() const = 0; // 0 default, 11 hourglass
    virtual void SetMousePointer(int pointer) = 0;
    // The pixels a one-line caption takes in a font, as a label shows it.
    virtual TextExtent MeasureText(const std::string& text, const FontChoice& font) const = 0;
};

class Printer {
public:
    virtual ~Printer() = default;
    virtual void SetOrientation(int orientation) = 0; // 1 portrait, 2 landscape
    virtual int Orientation() const = 0;
    virtual void SetFont(const std::string& name, double size, bool bold) = 0;
    virtual void PrintLine(const std::string& text) = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
};

} // namespace tk
