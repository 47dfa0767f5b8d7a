#include "commands/code_commands.h"

#include "addin/addin.h"
#include "addin/frm_timer.h"
#include "codewin/selection_transfer.h"
#include "codewin/text_flows.h"
#include "platform/runtime.h"
#include "text/basic_error.h"

namespace tk {

void CommentObj::AfterClick() {
    prepare();
    addin_.PendingAction = pending::Comment;
    DeferredCapture(addin_, pending::Comment);
}

void UncommentObj::AfterClick() {
    prepare();
    addin_.PendingAction = pending::Uncomment;
    DeferredCapture(addin_, pending::Uncomment);
}

void IndentObj::AfterClick() {
    prepare();
    addin_.PendingAction = pending::Indent;
    DeferredCapture(addin_, pending::Indent);
}

void ConcatenateObj::AfterClick() {
    prepare();
    addin_.PendingAction = pending::Concatenate;
    // Must precede the capture, whose copy replaces this text on the clipboard.
    ResumeNext([&] { addin_.ConcatText = addin_.runtime.clipboard().GetText(); });
    DeferredCapture(addin_, pending::Concatenate);
}

void ClearClipboardObj::AfterClick() {
    prepare();
    ClearClipboard(addin_);
}

// The help file at its contents; any failure ends the handler silently.
void HelpObj::AfterClick() {
    prepare();
    ResumeNext([&] {
        CommonDialog& dialog = addin_.frmTimer->CommonDialog1;
        dialog.HelpCommand = cdl::HelpContents;
        dialog.HelpFile = addin_.helpPath();
        // Comes last because it acts on the command and file set above.
        dialog.setAction(cdl::ActionHelp);
    });
}

} // namespace tk
