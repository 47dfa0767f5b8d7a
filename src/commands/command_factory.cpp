/*
 * Turns a menu line number into a new handler bound to the add-in. The numbers are those in
 * kMenuLines, not menu positions, so a line renumbered there needs its case changed here too. The
 * connector owns the results and stores each under the same number.
 */
#include "commands/code_commands.h"
#include "commands/command.h"
#include "commands/feature_commands.h"

namespace tk {

std::unique_ptr<Command> MakeCommand(AddIn& a, int line) {
    switch (line) {
    case 0:
        return std::make_unique<CommentObj>(a);
    case 1:
        return std::make_unique<UncommentObj>(a);
    case 2:
        return std::make_unique<IndentObj>(a);
    case 3:
        return std::make_unique<ConcatenateObj>(a);
    case 4:
        return std::make_unique<ClearClipboardObj>(a);
    case 5:
        return std::make_unique<MsgBoxObj>(a);
    case 6:
        return std::make_unique<InputBoxObj>(a);
    case 7:
        return std::make_unique<CommonDialogObj>(a);
    case 8:
        return std::make_unique<CloneFormObj>(a);
    case 9:
        return std::make_unique<CodeFinderObj>(a);
    case 10:
        return std::make_unique<IconClipperObj>(a);
    case 11:
        return std::make_unique<EditorObj>(a);
    case 13:
        return std::make_unique<RefreshProjectObj>(a);
    case 14:
        return std::make_unique<TileHorizontalObj>(a);
    case 15:
        return std::make_unique<TileVerticalObj>(a);
    case 16:
        return std::make_unique<CascadeObj>(a);
    case 17:
        return std::make_unique<SetHelpIdObj>(a);
    case 18:
        return std::make_unique<HelpObj>(a);
    case 19:
        return std::make_unique<SelectHelpTopicObj>(a);
    case 20:
        return std::make_unique<AlignAll>(a, "Left", "");
    case 21:
        return std::make_unique<AlignAll>(a, "Left", "Width");
    case 22:
        return std::make_unique<AlignAll>(a, "Top", "");
    case 23:
        return std::make_unique<AlignAll>(a, "Top", "Height");
    case 24:
        return std::make_unique<SizeAll>(a, 1);
    case 25:
        return std::make_unique<SizeAll>(a, 2);
    // Width is 1 and Height is 2, so 3 asks for both.
    case 26:
        return std::make_unique<SizeAll>(a, 3);
    case 27:
        return std::make_unique<FontAll>(a);
    case 28:
        return std::make_unique<AppearAll>(a);
    case 29:
        return std::make_unique<VerticalSpacerObj>(a);
    case 30:
        return std::make_unique<HorizontalSpacerObj>(a);
    case 31:
        return std::make_unique<CopyControlObj>(a);
    case 32:
        return std::make_unique<DisplayToolbarObj>(a);
    case 33:
        return std::make_unique<DeleteControlObj>(a);
    case 34:
        return std::make_unique<DeleteCodeObj>(a);
    case 35:
        return std::make_unique<CloseAllWindowsObj>(a);
    // connectLines skips a null handler, which leaves the menu line visible but unanswered.
    default:
        return nullptr;
    }
}

} // namespace tk
