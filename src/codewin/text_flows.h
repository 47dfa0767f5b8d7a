#pragma once
// The five code-window text commands as the add-in runs them: on the
// clipboard's text after a capture, pasting the result back.

#include <string>

namespace tk {

class AddIn;

// What Concatenate keeps between its click and the timer's tick: the
// clipboard's text before the selection was copied.
struct TextCommandState {
    std::string ConcatText;
};
TextCommandState& TextCommands(AddIn& addin);

void CommentLines(AddIn& addin);
void UncommentLines(AddIn& addin);
void IndentLines(AddIn& addin);
void ConcatenateSelection(AddIn& addin);
void ClearClipboard(AddIn& addin);

// Registers the timer's deferred work for the text actions.
void RegisterTextWork(AddIn& addin);

} // namespace tk
