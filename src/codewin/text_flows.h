#pragma once
// The five code-window text commands as the add-in runs them: on the
// clipboard's text after a capture, pasting the result back.

namespace tk {

class AddIn;

void CommentLines(AddIn& addin);
void UncommentLines(AddIn& addin);
void IndentLines(AddIn& addin);
void ConcatenateSelection(AddIn& addin);
void ClearClipboard(AddIn& addin);

// Registers the timer's deferred work for the text actions.
void RegisterTextWork(AddIn& addin);

} // namespace tk
