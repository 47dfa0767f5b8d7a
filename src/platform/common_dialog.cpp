#include "platform/common_dialog.h"

#include "platform/runtime.h"
#include "text/basic_error.h"
#include "text/text.h"

namespace tk {

void CommonDialog::cancelled() {
    if (CancelError)
        Raise(err::Cancel);
}

void CommonDialog::setAction(int action) {
    // Stored before anything can throw, so action() reports this number even after a cancel or an
    // invalid action.
    action_ = action;
    Dialogs& d = runtime_.dialogs();
    switch (action) {
    case cdl::ActionOpen:
    case cdl::ActionSave: {
        FileDialogRequest r;
        r.save = action == cdl::ActionSave;
        r.title = DialogTitle;
        r.fileName = FileName;
        r.filter = Filter;
        r.filterIndex = FilterIndex;
        r.initDir = InitDir;
        r.defaultExt = DefaultExt;
        r.flags = Flags;
        std::string chosen;
        if (!runtime_.AskFile(r, chosen))
            return cancelled();
        FileName = chosen;
        long slash = FindLast("\\", chosen);
        long unixSlash = FindLast("/", chosen);
        // The later separator wins, so a path mixing both kinds is cut at its last one. Using cut
        // directly as the start relies on FindLast counting from 1 and giving 0 for no match.
        long cut = slash > unixSlash ? slash : unixSlash;
        FileTitle = chosen.substr(static_cast<std::size_t>(cut));
        return;
    }
    case cdl::ActionColor: {
        long c = Color;
        if (!d.ColorDialog(c))
            return cancelled();
        Color = c;
        return;
    }
    case cdl::ActionFont: {
        FontChoice f = Font;
        if (!d.FontDialog(f))
            return cancelled();
        Font = f;
        return;
    }
    case cdl::ActionPrinter: {
        PrinterChoice p = Printer;
        if (!d.PrinterDialog(p))
            return cancelled();
        Printer = p;
        return;
    }
    case cdl::ActionHelp:
        d.ShowHelp(HelpFile.empty() ? runtime_.appHelpFile() : HelpFile, HelpCommand);
        return;
    default:
        Raise(err::InvalidProcedureCall);
    }
}

} // namespace tk
