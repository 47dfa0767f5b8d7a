/*
 * Tells whether a word is an event name by looking up its upper-case form in a set flattened from
 * one table of kinds and their events. Each lookup builds its set from kKinds on the first call
 * and keeps it until the program ends; the second leaves out the "Form" row. Load, listed in that
 * row alone, therefore passes the first lookup and fails the second, while Resize passes both
 * because PictureBox lists it too. An event added to a row reaches the lookups without other
 * changes.
 */
#include "check/event_names.h"

#include <set>
#include <string>
#include <unordered_set>

#include "text/strings.h"

namespace tk::check {

namespace {

// `events` does not own its array of pointers; the array lives as long as the object initialised
// with it, which for kKinds is the whole run.
struct KindEvents {
    const char* kind;
    std::initializer_list<const char*> events;
};

// The mouse, key, focus and drag events most visible controls share.
#define TK_COMMON                                                                                  \
    "Click", "DblClick", "DragDrop", "DragOver", "GotFocus", "LostFocus", "KeyDown", "KeyPress",   \
        "KeyUp", "MouseDown", "MouseMove", "MouseUp"

// The spelling of a kind counts only for "Form", which IsControlEventName compares exactly. An
// event repeated in several rows ends up once in a set.
const KindEvents kKinds[] = {
    {"Form",
     {TK_COMMON, "Activate", "Deactivate", "Initialize", "Load", "Unload", "QueryUnload", "Resize",
      "Paint", "Terminate", "LinkClose", "LinkError", "LinkExecute", "LinkOpen"}},
    {"CommandButton", {TK_COMMON}},
    {"CheckBox", {TK_COMMON}},
    {"OptionButton", {TK_COMMON}},
    {"Label", {TK_COMMON, "Change", "LinkClose", "LinkError", "LinkNotify", "LinkOpen"}},
    {"TextBox", {TK_COMMON, "Change", "LinkClose", "LinkError", "LinkNotify", "LinkOpen"}},
    {"ComboBox", {TK_COMMON, "Change", "DropDown", "Scroll"}},
    {"ListBox", {TK_COMMON, "Scroll", "ItemCheck"}},
    {"HScrollBar",
     {"Change", "Scroll", "DragDrop", "DragOver", "GotFocus", "LostFocus", "KeyDown", "KeyPress",
      "KeyUp"}},
    {"PictureBox",
     {TK_COMMON, "Change", "Paint", "Resize", "LinkClose", "LinkError", "LinkNotify", "LinkOpen"}},
    {"Image", {"Click", "DblClick", "DragDrop", "DragOver", "MouseDown", "MouseMove", "MouseUp"}},
    {"Frame", {"Click", "DblClick", "DragDrop", "DragOver", "MouseDown", "MouseMove", "MouseUp"}},
    {"Timer", {"Timer"}},
    {"DriveListBox",
     {"Change", "Scroll", "DragDrop", "DragOver", "GotFocus", "LostFocus", "KeyDown", "KeyPress",
      "KeyUp"}},
    {"DirListBox", {TK_COMMON, "Change", "Scroll"}},
    {"FileListBox", {TK_COMMON, "PathChange", "PatternChange", "Scroll"}},
    {"Data",
     {"Error", "Reposition", "Validate", "DragDrop", "DragOver", "MouseDown", "MouseMove",
      "MouseUp", "Resize"}},
    {"OLE", {TK_COMMON, "ObjectMove", "Resize", "Updated"}},
    {"Menu", {"Click"}},
};

#undef TK_COMMON

} // namespace

bool IsEventName(std::string_view event) {
    static const std::set<std::string> names = [] {
        std::set<std::string> all;
        for (const KindEvents& k : kKinds)
            for (const char* e : k.events)
                all.insert(UCase(e));
        return all;
    }();
    // "click" becomes CLICK and matches, as the entries were folded by the same UCase.
    return names.count(UCase(event)) > 0;
}

bool IsControlEventName(std::string_view event) {
    // Asked once for every procedure with "_" in its name: hashed.
    static const std::unordered_set<std::string> names = [] {
        std::unordered_set<std::string> all;
        for (const KindEvents& k : kKinds)
            if (std::string_view(k.kind) != "Form")
                for (const char* e : k.events)
                    all.insert(UCase(e));
        return all;
    }();
    return names.count(UCase(event)) > 0;
}

} // namespace tk::check
