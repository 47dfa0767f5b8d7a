#pragma once
// The common dialog control: properties set by the program, then an action
// that shows the dialog through the backend. With CancelError set, a cancel
// raises error 32755.

#include <string>

#include "platform/services.h"

namespace tk {

class Runtime;

namespace cdl {
inline constexpr int ActionOpen = 1, ActionSave = 2, ActionColor = 3, ActionFont = 4,
                     ActionPrinter = 5, ActionHelp = 6;
inline constexpr int HelpContents = 3;
// File dialog flags.
inline constexpr long FileMustExist = 0x1000;
} // namespace cdl

class CommonDialog {
public:
    explicit CommonDialog(Runtime& runtime) : runtime_(runtime) {}

    std::string DialogTitle;
    std::string FileName;
    std::string FileTitle;
    std::string Filter;
    int FilterIndex = 1;
    std::string InitDir;
    std::string DefaultExt;
    long Flags = 0;
    int Min = 0, Max = 0;
    bool CancelError = false;
    std::string HelpFile;
    int HelpCommand = 0;
    long HelpContext = 0;
    long Color = 0;
    FontChoice Font;
    PrinterChoice Printer;

    // Setting Action shows the dialog (1 open, 2 save, 3 colour, 4 font,
    // 5 printer, 6 help: HelpFile, or the program's when it has none).
    void setAction(int action);
    int action() const { return action_; } // the last one set
    void ShowOpen() { setAction(cdl::ActionOpen); }
    void ShowSave() { setAction(cdl::ActionSave); }
    void ShowColor() { setAction(cdl::ActionColor); }
    void ShowFont() { setAction(cdl::ActionFont); }
    void ShowPrinter() { setAction(cdl::ActionPrinter); }
    void ShowHelp() { setAction(cdl::ActionHelp); }

private:
    void cancelled();
    Runtime& runtime_;
    int action_ = 0;
};

} // namespace tk
