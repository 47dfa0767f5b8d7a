/*
 * Declares click handlers that inherit Command's constructor and so keep a reference to the
 * add-in, which must outlive them.
 */
#pragma once
// The Desktop menu's text commands and Help.

#include "commands/command.h"

namespace tk {

class CommentObj : public Command {
public:
    using Command::Command;
    void AfterClick() override;
};

class UncommentObj : public Command {
public:
    using Command::Command;
    void AfterClick() override;
};

class IndentObj : public Command {
public:
    using Command::Command;
    void AfterClick() override;
};

// Differs from the other capturing commands in saving the clipboard's text first, for the captured
// text to be added to.
class ConcatenateObj : public Command {
public:
    using Command::Command;
    void AfterClick() override;
};

class ClearClipboardObj : public Command {
public:
    using Command::Command;
    void AfterClick() override;
};

class HelpObj : public Command {
public:
    using Command::Command;
    void AfterClick() override;
};

} // namespace tk
