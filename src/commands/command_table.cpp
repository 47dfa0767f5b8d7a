#include "commands/command_table.h"

#include <string_view>

#include "addin/addin.h"
#include "addin/frm_timer.h"
#include "addin/shared_services.h"
#include "addin/window_discovery.h"
#include "arrange/arrange_flows.h"
#include "codegen/frm_cmd_designer.h"
#include "codegen/frm_input_box.h"
#include "codegen/frm_msgbox.h"
#include "codewin/selection_transfer.h"
#include "codewin/text_flows.h"
#include "editor/frm_edit1.h"
#include "finder/finder_state.h"
#include "finder/frm_code_finder.h"
#include "formfile/form_file_flows.h"
#include "help/frm_about.h"
#include "help/frm_help_context_id.h"
#include "icons/frm_image_clip.h"
#include "layout/layout_flows.h"
#include "platform/runtime.h"
#include "text/basic_error.h"
#include "toolbar/toolbar_flows.h"

namespace tk {

namespace {

// The prologue steps most lines run before their flow.
void Prepare(AddIn& a) {
    PrepareCommand(a);
}
void FindCaption(AddIn& a) {
    ResumeNext([&] { a.VBWindowCaption = FindVBWindow(a); });
}

// The text commands wait for the copied selection on the polling timer.
void Deferred(AddIn& a, Pending work) {
    Prepare(a);
    a.PendingAction = work;
    DeferredCapture(a, work);
}

// The designers and Clone Form start with nothing pending.
void AfreshThen(AddIn& a, void (*show)(AddIn&)) {
    Prepare(a);
    a.PendingAction = Pending::None;
    FindCaption(a);
    show(a);
}

constexpr CommandPlace Desktop = CommandPlace::Desktop, CodeGen = CommandPlace::CodeGen,
                       Utilities = CommandPlace::Utilities, Appearance = CommandPlace::Appearance,
                       Toolbar = CommandPlace::Toolbar;

constexpr CommandRow kRows[] = {
    // Tinkerly Desktop
    {"Comment", Desktop, "&Comment", "Comment", [](AddIn& a) { Deferred(a, Pending::Comment); }},
    {"Uncomment", Desktop, "&Uncomment", "Uncomment",
     [](AddIn& a) { Deferred(a, Pending::Uncomment); }},
    {"Indent", Desktop, "&Indent", "Indent", [](AddIn& a) { Deferred(a, Pending::Indent); }},
    {"Concatenate", Desktop, "Conca&tenate", "Concatenate",
     [](AddIn& a) {
         Prepare(a);
         a.PendingAction = Pending::Concatenate;
         ResumeNext([&] { TextCommands(a).ConcatText = a.runtime.clipboard().GetText(); });
         DeferredCapture(a, Pending::Concatenate);
     }},
    {"ClearClipboard", Desktop, "Clear Clip&Board", "Clear ClipBoard",
     [](AddIn& a) {
         Prepare(a);
         ClearClipboard(a);
     }},
    {"RefreshProject", Desktop, "&Refresh Project", "Refresh Project",
     [](AddIn& a) {
         Prepare(a);
         RefreshProjectFlow(a);
     }},
    {"CloseAllWindows", Desktop, "Close All &Windows", "Close All Windows",
     [](AddIn& a) {
         ArrangementPrologue(a, PrologueOrder::PrepareFirst);
         CloseAllWindows(a);
     }},
    {"Cascade", Desktop, "Ca&scade", "Cascade",
     [](AddIn& a) {
         ArrangementPrologue(a, PrologueOrder::CaptionFirst);
         CascadeWindows(a, CascadeSource::Menu);
     }},
    {"TileVertical", Desktop, "Tile &Vertical", "Tile Vertical",
     [](AddIn& a) {
         ArrangementPrologue(a, PrologueOrder::PrepareFirst);
         TileWindowsVertical(a);
     }},
    {"TileHorizontal", Desktop, "Tile &Horizontal", "Tile Horizontal",
     [](AddIn& a) {
         ArrangementPrologue(a, PrologueOrder::PrepareFirst);
         TileWindowsHorizontal(a);
     }},
    {"HotButtons", Desktop, "Hot &Buttons", "Hot Buttons", HotButtonsMenuLine},
    {"About", Desktop, "&About Tinkerly", "About Tinkerly", ShowAbout},
    // The help file at its contents; any failure ends the click silently.
    {"Help", Desktop, "&Help", "Help",
     [](AddIn& a) {
         Prepare(a);
         ResumeNext([&] {
             CommonDialog& dialog = a.frmTimer->CommonDialog1;
             dialog.HelpCommand = cdl::HelpContents;
             dialog.HelpFile = a.helpPath();
             dialog.setAction(cdl::ActionHelp);
         });
     }},
    // Tinkerly CodeGen
    {"MsgBox", CodeGen, "&MsgBox", "MsgBox", [](AddIn& a) { AfreshThen(a, ShowMsgBoxDesigner); }},
    {"InputBox", CodeGen, "I&nputBox", "InputBox",
     [](AddIn& a) { AfreshThen(a, ShowInputBoxDesigner); }},
    {"CommonDialog", CodeGen, "Common&Dialog", "CommonDialog",
     [](AddIn& a) { AfreshThen(a, ShowCommonDialogDesigner); }},
    // Tinkerly Utilities
    {"CopyControls", Utilities, "Copy &Controls", "Copy Controls",
     [](AddIn& a) {
         Prepare(a);
         CopyControlsFlow(a);
     }},
    {"DeleteControls", Utilities, "&Delete Controls", "Delete Controls",
     [](AddIn& a) {
         Prepare(a);
         DeleteControlsFlow(a, DeleteScope::ControlsAndCode);
     }},
    {"DeleteCodeOnly", Utilities, "Delete Code Onl&y", "Delete Code Only",
     [](AddIn& a) {
         Prepare(a);
         DeleteControlsFlow(a, DeleteScope::CodeOnly);
     }},
    {"CloneForm", Utilities, "Clone &Form", "Clone Form",
     [](AddIn& a) { AfreshThen(a, CloneFormFlow); }},
    {"CodeFinder", Utilities, "Code Finde&r", "Code Finder",
     [](AddIn& a) {
         RefreshProjectFileName(a);
         Finder(a).SearchInProject = true;
         Prepare(a);
         ShowCodeFinder(a);
     }},
    {"ExternalEditor", Utilities, "&External Editor", "External Editor",
     [](AddIn& a) {
         Prepare(a);
         FindCaption(a);
         ShowEditor(a);
     }},
    {"IconClipper", Utilities, "Icon Cli&pper", "Icon Clipper",
     [](AddIn& a) {
         Prepare(a);
         ShowImageClipper(a);
     }},
    // Set Help ID runs none of the prologue: it only writes two properties.
    {"SetHelpId", Utilities, "Set &Help ID", "Set Help ID", SetHelpIds},
    {"SelectHelpTopic", Utilities, "&Select Help Topic", "Select Help Topic", SelectHelpTopic},
    // Tinkerly Appearance: the designer's selected controls, no prologue.
    {"AlignLeft", Appearance, "Align &Left  ", "Align Left",
     [](AddIn& a) { AlignSelectedControls(a, "Left", ""); }},
    {"AlignRight", Appearance, "Align &Right", "Align Right",
     [](AddIn& a) { AlignSelectedControls(a, "Left", "Width"); }},
    {"AlignTop", Appearance, "Align &Top", "Align Top",
     [](AddIn& a) { AlignSelectedControls(a, "Top", ""); }},
    {"AlignBottom", Appearance, "Align &Bottom", "Align Bottom",
     [](AddIn& a) { AlignSelectedControls(a, "Top", "Height"); }},
    {"SizeWidth", Appearance, "Size &Width", "Size Width",
     [](AddIn& a) { SizeSelectedControls(a, 1); }},
    {"SizeHeight", Appearance, "Size &Height", "Size Height",
     [](AddIn& a) { SizeSelectedControls(a, 2); }},
    {"SizeBoth", Appearance, "Size &Both", "Size Both",
     [](AddIn& a) { SizeSelectedControls(a, 3); }},
    {"VerticalSpace", Appearance, "&Vertical Space", "Vertical Space",
     [](AddIn& a) { SpaceSelectedControls(a, SpacerAxis::Vertical); }},
    {"HorizontalSpace", Appearance, "Hori&zontal Space", "Horizontal Space",
     [](AddIn& a) { SpaceSelectedControls(a, SpacerAxis::Horizontal); }},
    {"Appear3D", Appearance, "Appear 3&D", "Appear 3D", AppearSelectedControls},
    {"FontRegular", Appearance, "Font &Regular", "Font Regular", FontRegularSelectedControls},
    // The Hot Button toolbar: the caption is the button's tool tip. Its text
    // commands work on the selection at once, without the polling timer.
    {"tbComment",
     Toolbar,
     "Comment",
     "Comment button",
     [](AddIn& a) {
         Prepare(a);
         FindCaption(a);
         ImmediateCapture(a);
         CommentLines(a);
     },
     {"hbComment", "'"}},
    {"tbUncomment",
     Toolbar,
     "UnComment",
     "UnComment button",
     [](AddIn& a) {
         Prepare(a);
         ImmediateCapture(a);
         UncommentLines(a);
     },
     {"hbUncomment", "U'"}},
    {"tbIndent",
     Toolbar,
     "Indent",
     "Indent button",
     [](AddIn& a) {
         Prepare(a);
         ImmediateCapture(a);
         IndentLines(a);
     },
     {"hbIndent", ">"}},
    {"tbCloseWindows",
     Toolbar,
     "Close All Windows",
     "Close All Windows button",
     [](AddIn& a) {
         ArrangementPrologue(a, PrologueOrder::PrepareFirst);
         CloseAllWindows(a);
     },
     {"hbCloseWindows", "X"}},
    {"tbTileVertical",
     Toolbar,
     "TileVertical",
     "TileVertical button",
     [](AddIn& a) {
         ArrangementPrologue(a, PrologueOrder::PrepareFirst);
         TileWindowsVertical(a);
     },
     {"hbTileVertical", "||"}},
    {"tbTileHorizontal",
     Toolbar,
     "Tile Horizontal",
     "Tile Horizontal button",
     [](AddIn& a) {
         ArrangementPrologue(a, PrologueOrder::PrepareFirst);
         TileWindowsHorizontal(a);
     },
     {"hbTileHorizontal", "="}},
    {"tbCascade",
     Toolbar,
     "Cascade Windows",
     "Cascade Windows button",
     [](AddIn& a) {
         ArrangementPrologue(a, PrologueOrder::CaptionFirst);
         CascadeWindows(a, CascadeSource::Toolbar);
     },
     {"hbCascade", "Ca"}},
    {"tbLastPosition",
     Toolbar,
     "Previous Function",
     "Previous Function button",
     [](AddIn& a) { SendIdeKeys(a, "+^({F2})"); },
     {"hbLastPosition", "<"}},
    {"tbPrintOrient", Toolbar, "Move", "Move button", StartToolbarDrag, {"hbMove", "+", true}},
    {"tbMinimize",
     Toolbar,
     "Toolbar Options",
     "Toolbar Options button",
     ToolbarOptions,
     {"hbToolbarOptions", "?"}},
    {"tbFindDefinition",
     Toolbar,
     "Find Variable Definition",
     "Find Variable Definition button",
     [](AddIn& a) { QuickSearch(a, FindRequest::Definitions); },
     {"hbFindDefinition", "FD"}},
    {"tbFindModifiers",
     Toolbar,
     "Find Modifiers",
     "Find Modifiers button",
     [](AddIn& a) { QuickSearch(a, FindRequest::Assignments); },
     {"hbFindModifiers", "FM"}},
    {"tbOptions",
     Toolbar,
     "Options",
     "Options button",
     [](AddIn& a) { SendIdeKeys(a, "%TO"); },
     {"hbIdeOptions", "Op"}},
    {"tbToolbox",
     Toolbar,
     "Toolbox",
     "Toolbox button",
     [](AddIn& a) { SendIdeKeys(a, "%VX"); },
     {"hbToolbox", "Tb"}},
    {"tbDebugWindow",
     Toolbar,
     "Debug Window",
     "Debug Window button",
     [](AddIn& a) { SendIdeKeys(a, "%VD"); },
     {"hbDebugWindow", "DW"}},
    {"SSCommand2",
     Toolbar,
     "Clear Debug Window",
     "Clear Debug Window button",
     ClearDebugWindow,
     {"hbClearDebug", "CD"}},
};

// A row without a handler or a help page does not build.
constexpr bool EveryRowIsWhole() {
    for (const CommandRow& row : kRows)
        if (!row.run || !row.helpPage || !*row.helpPage || !row.caption || !row.id ||
            (row.place == CommandPlace::Toolbar && (!row.button.picture || !row.button.text)))
            return false;
    return true;
}
// The sanitizers keep null-pointer checks, so a function's address is not a
// constant there; the normal build checks the rows.
#ifndef __SANITIZE_ADDRESS__
static_assert(EveryRowIsWhole(), "a command row lacks its handler, caption or help page");
#endif

constexpr bool IdsAreUnique() {
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        for (std::size_t j = i + 1; j < std::size(kRows); ++j)
            if (std::string_view(kRows[i].id) == kRows[j].id)
                return false;
    return true;
}
static_assert(IdsAreUnique(), "two command rows share an id");

} // namespace

std::span<const CommandRow> CommandTable() {
    return kRows;
}

} // namespace tk
