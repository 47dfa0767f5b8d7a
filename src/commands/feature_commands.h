#pragma once
// The handlers of the other menu lines, grouped by submenu. Each runs its
// prologue; where its feature is not built yet the click ends there.

#include <string>

#include "commands/command.h"

namespace tk {

// The macro names a class, which cannot be parenthesized.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TK_COMMAND(Name)                                                                           \
    class Name : public Command {                                                                  \
    public:                                                                                        \
        using Command::Command;                                                                    \
        void AfterClick() override;                                                                \
    };
// NOLINTEND(bugprone-macro-parentheses)

// Desktop
TK_COMMAND(RefreshProjectObj)
TK_COMMAND(CloseAllWindowsObj)
TK_COMMAND(CascadeObj)
TK_COMMAND(TileVerticalObj)
TK_COMMAND(TileHorizontalObj)
TK_COMMAND(DisplayToolbarObj)
// CodeGen
TK_COMMAND(MsgBoxObj)
TK_COMMAND(InputBoxObj)
TK_COMMAND(CommonDialogObj)
// Utilities
TK_COMMAND(CopyControlObj)
TK_COMMAND(DeleteControlObj)
TK_COMMAND(DeleteCodeObj)
TK_COMMAND(CloneFormObj)
TK_COMMAND(CodeFinderObj)
TK_COMMAND(EditorObj)
TK_COMMAND(IconClipperObj)
TK_COMMAND(SetHelpIdObj)
TK_COMMAND(SelectHelpTopicObj)
// Appearance
TK_COMMAND(FontAll)
TK_COMMAND(AppearAll)
TK_COMMAND(VerticalSpacerObj)
TK_COMMAND(HorizontalSpacerObj)

#undef TK_COMMAND

// Align Left/Right/Top/Bottom: the edge property and the size property
// added to it ("" for none).
class AlignAll : public Command {
public:
    AlignAll(AddIn& addin, std::string mainProp, std::string shiftProp)
        : Command(addin), MainProp(std::move(mainProp)), ShiftProp(std::move(shiftProp)) {}
    void AfterClick() override;
    const std::string MainProp;
    const std::string ShiftProp;
};

// Size Width (1), Height (2), Both (3).
class SizeAll : public Command {
public:
    SizeAll(AddIn& addin, int sizeFlags) : Command(addin), SizeFlags(sizeFlags) {}
    void AfterClick() override;
    const int SizeFlags;
};

} // namespace tk
