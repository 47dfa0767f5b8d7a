// The names `dump state NAME` knows: the add-in's program-wide values and
// the feature state a scenario needs to see.

#include "addin/addin.h"
#include "addin/frm_timer.h"
#include "codegen/designer_state.h"
#include "codewin/text_flows.h"
#include "editor/editor_state.h"
#include "finder/finder_state.h"
#include "formfile/form_file_engine.h"
#include "formfile/form_file_flows.h"
#include "help/help_state.h"
#include "icons/frm_image_clip.h"
#include "scenario/commands.h"
#include "scenario/escape.h"
#include "toolbar/toolbar_flows.h"

namespace tk::scenario {

namespace {

std::string Flag(bool b) {
    return b ? "True" : "False";
}
// Takes an int, so the enumerations in the table (PendingAction, FindType, SearchState) are cast
// before the call and show as their numbers. LastFoundPos goes straight to std::to_string and
// keeps its own type.
std::string Num(int n) {
    return std::to_string(n);
}

// The tests run in this order because the timer form may not exist yet, and may exist without
// being loaded. Either way the dump reads "unloaded" instead of a number, so a scenario can tell a
// missing timer from one with interval 0.
std::string TimerInterval(AddIn& addin) {
    return addin.frmTimer && addin.frmTimer->loaded()
               ? Num(addin.frmTimer->timerTinkerly().interval())
               : std::string("unloaded");
}

// Lists the control names in the order the form file engine holds them, each passed through Quote
// so that a comma inside a name cannot be taken for a separator. An empty selection gives "[]".
std::string SelectedControls(AddIn& addin) {
    const auto& selected = FormFileState(addin).engine.SelectedControls;
    std::string list = "[";
    // The comma goes before each item but the first (i is 0 there), so no comma trails at the end.
    for (std::size_t i = 0; i < selected.size(); ++i)
        list += (i ? "," : "") + Quote(selected[i].ControlName);
    return list + "]";
}

} // namespace

// Pairs each name with a function that is handed the add-in and reads the value when called. The
// table itself therefore holds no state and does not go stale as the add-in changes. To add a
// name, add a row whose function gives text: Quote for strings, Flag for Booleans, Num for ints.
// TimerInterval and SelectedControls are functions of their own because they need more than one
// expression's worth of work.
const std::vector<StateRow>& StateNames() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // good.
    static const std::vector<StateRow> rows = {
        {"PendingAction", [](AddIn& a) { return Num(static_cast<int>(a.PendingAction)); }},
        {"VBWindowCaption", [](AddIn& a) { return Quote(a.VBWindowCaption); }},
        {"ProjectFileName", [](AddIn& a) { return Quote(a.ProjectFileName); }},
        {"ConcatText", [](AddIn& a) { return Quote(TextCommands(a).ConcatText); }},
        {"TimerLoaded", [](AddIn& a) { return Flag(a.TimerLoaded); }},
        {"TimerInterval", TimerInterval},
        {"IndentWidth", [](AddIn& a) { return Num(a.settings.indentWidth); }},
        {"ToolbarState", [](AddIn& a) { return Quote(a.settings.toolbarState); }},
        {"ToolbarLeft", [](AddIn& a) { return Num(a.settings.toolbarLeft); }},
        {"ToolbarTop", [](AddIn& a) { return Num(a.settings.toolbarTop); }},
        {"ToolbarLoaded", [](AddIn& a) { return Flag(HotButtons(a).Loaded); }},
        {"ToolbarExtended", [](AddIn& a) { return Flag(HotButtons(a).Extended); }},
        {"WindowCount", [](AddIn& a) { return Num(a.WindowCount()); }},
        {"CMDDesignerLoaded", [](AddIn& a) { return Flag(Designers(a).CMDDesignerLoaded); }},
        {"CodeFinderLoaded", [](AddIn& a) { return Flag(Finder(a).Loaded); }},
        {"EditorLoaded", [](AddIn& a) { return Flag(Editor(a).Loaded); }},
        {"MatchCase", [](AddIn& a) { return Num(Editor(a).MatchCase); }},
        {"FindWhat", [](AddIn& a) { return Quote(Editor(a).FindWhat); }},
        {"ReplaceWith", [](AddIn& a) { return Quote(Editor(a).ReplaceWith); }},
        {"SearchDown", [](AddIn& a) { return Num(Editor(a).SearchDown); }},
        {"LastFoundPos", [](AddIn& a) { return std::to_string(Editor(a).LastFoundPos); }},
        {"NewSearch", [](AddIn& a) { return Flag(Editor(a).NewSearch); }},
        {"HelpContextIDLoaded", [](AddIn& a) { return Flag(Help(a).ContextIDLoaded); }},
        {"CurrentHelpContextID", [](AddIn& a) { return Num(Help(a).CurrentHelpContextID); }},
        {"HelpTopicWindowOpen", [](AddIn& a) { return Flag(Help(a).HelpTopicWindowOpen); }},
        {"ImageClipLoaded", [](AddIn& a) { return Flag(Clipper(a).Loaded); }},
        {"InputBoxLoaded", [](AddIn& a) { return Flag(Designers(a).InputBoxLoaded); }},
        {"MsgBoxLoaded", [](AddIn& a) { return Flag(Designers(a).MsgBoxLoaded); }},
        {"SearchText", [](AddIn& a) { return Quote(Finder(a).SearchText); }},
        {"FindType", [](AddIn& a) { return Num(static_cast<int>(Finder(a).FindType)); }},
        {"SearchState", [](AddIn& a) { return Num(static_cast<int>(Finder(a).SearchState)); }},
        {"SearchInProject", [](AddIn& a) { return Flag(Finder(a).SearchInProject); }},
        {"SearchDirectory", [](AddIn& a) { return Quote(Finder(a).SearchDirectory); }},
        {"SelectedControls", SelectedControls},
        {"CloneMode", [](AddIn& a) { return Flag(FormFileState(a).CloneMode); }},
        {"CopyMode", [](AddIn& a) { return Flag(FormFileState(a).CopyMode); }},
        {"DeleteMode", [](AddIn& a) { return Flag(FormFileState(a).DeleteMode); }},
        {"CopyMenus", [](AddIn& a) { return Flag(FormFileState(a).engine.CopyMenus); }},
        {"KeepControls", [](AddIn& a) { return Flag(FormFileState(a).engine.KeepControls); }},
    };
    return rows;
}

} // namespace tk::scenario
