#include "codewin/text_flows.h"

#include "addin/addin.h"
#include "codewin/selection_transfer.h"
#include "codewin/text_commands.h"
#include "platform/message_box_codes.h"
#include "platform/runtime.h"
#include "text/basic_error.h"

namespace tk {

namespace {

std::string ClipboardText(AddIn& addin) {
    // Stays empty when the read fails, so callers treat a failure like an empty selection.
    std::string text;
    ResumeNext([&] { text = addin.runtime.clipboard().GetText(); });
    return text;
}

} // namespace

void CommentLines(AddIn& addin) {
    std::string text = ClipboardText(addin);
    if (text.empty()) {
        ResumeNext([&] {
            addin.runtime.dialogs().MsgBox("No text selected.", mb::Critical, "Comment Error");
        });
        return;
    }
    PasteBack(addin, CommentText(text), PasteOrder::MessagesFirst);
}

void UncommentLines(AddIn& addin) {
    std::string text = ClipboardText(addin);
    addin.runtime.DoEvents();
    if (text.empty())
        return;
    // Read again after the pending messages have run; this second text is the one transformed.
    text = ClipboardText(addin);
    PasteBack(addin, UncommentText(text));
}

void IndentLines(AddIn& addin) {
    std::string text = ClipboardText(addin);
    if (text.empty())
        return;
    PasteBack(addin, IndentText(text, addin.settings.indentWidth));
}

TextCommandState& TextCommands(AddIn& addin) {
    return addin.state<TextCommandState>();
}

void ConcatenateSelection(AddIn& addin) {
    std::string& text = TextCommands(addin).ConcatText;
    text = ConcatenateText(text, ClipboardText(addin));
    ResumeNext([&] { addin.runtime.clipboard().SetText(text); });
}

void ClearClipboard(AddIn& addin) {
    ResumeNext([&] { addin.runtime.clipboard().SetText(""); });
}

void RegisterTextWork(AddIn& addin) {
    addin.deferredWork[Pending::Comment] = [&addin] { CommentLines(addin); };
    addin.deferredWork[Pending::Uncomment] = [&addin] { UncommentLines(addin); };
    addin.deferredWork[Pending::Indent] = [&addin] { IndentLines(addin); };
    addin.deferredWork[Pending::Concatenate] = [&addin] { ConcatenateSelection(addin); };
}

} // namespace tk
