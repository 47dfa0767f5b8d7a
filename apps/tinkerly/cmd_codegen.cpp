// tinkerly codegen msgbox|inputbox|commondialog [OPTIONS]: the code a CodeGen
// designer would paste, from options named after the designer's controls.
// What an option leaves out is what the designer shows when it opens.

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "cli.h"
#include "codegen/common_dialog_code.h"
#include "codegen/inputbox_code.h"
#include "codegen/msgbox_code.h"
#include "text/line_ends.h"
#include "text/strings.h"

namespace tk::cli {

namespace {

// The options a designer takes: the ones with a value, the repeatable ones
// and the plain switches.
struct OptionSpec {
    // The names are stored with their leading dashes, as Parse compares them with whole arguments.
    std::vector<std::string> valued, repeated, switches;
};

// What Parse found, keyed by the option's full name. has() tests for the key alone, so reading an
// absent option with [] would insert it and make has() true from then on; ask has() first, or use
// Value.
struct Parsed {
    std::map<std::string, std::string> values;
    std::map<std::string, std::vector<std::string>> lists;
    std::map<std::string, bool> switches;
    bool has(const std::string& name) const {
        return values.count(name) || lists.count(name) || switches.count(name);
    }
};

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    for (const auto& x : list)
        if (x == s)
            return true;
    return false;
}

std::string JoinNames(const std::vector<std::string>& names, const char* sep = ", ") {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : sep) + n;
    return out;
}

// Fills `out`; on a usage error returns its message.
std::string Parse(const Args& args, const OptionSpec& spec, Parsed& out) {
    // Walks the arguments once and stops at the first mistake, which leaves `out` partly filled;
    // callers use it only when the returned message is empty.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool valued = Contains(spec.valued, a), repeated = Contains(spec.repeated, a);
        if (valued || repeated) {
            // The next argument is taken as the value whatever it looks like, so a title may begin
            // with a dash. Only the end of the list counts as a missing value.
            if (i + 1 >= args.size())
                return a + " needs a value";
            // Repeatable options are exempt from this test and add to their list in the order
            // given; a switch given twice just sets the same entry again.
            if (valued && out.values.count(a))
                return a + " given twice";
            if (valued)
                out.values[a] = args[++i];
            else
                out.lists[a].push_back(args[++i]);
        } else if (Contains(spec.switches, a)) {
            out.switches[a] = true;
        } else if (a.size() > 1 && a[0] == '-') {
            // The message lists what this designer accepts: options with a value first, then
            // repeatable ones, then switches.
            std::vector<std::string> all = spec.valued;
            all.insert(all.end(), spec.repeated.begin(), spec.repeated.end());
            all.insert(all.end(), spec.switches.begin(), spec.switches.end());
            return "unknown option '" + a + "' (accepted: " + JoinNames(all) + ")";
        } else {
            return "unexpected argument '" + a + "'";
        }
    }
    return {};
}

// The fallback serves only an option that was left out: one given with an empty value stays empty.
std::string Value(const Parsed& p, const std::string& name, const std::string& fallback) {
    auto it = p.values.find(name);
    return it == p.values.end() ? fallback : it->second;
}

// A text box holds lines ending in CR LF; a bare LF given on the command
// line is one such line end.
std::string AsTyped(const std::string& text) {
    return ToCrLfLines(text);
}

// The choice whose name matches `given` (any case); -1 when none does.
template <class Row, class NameOf>
int Pick(const std::vector<Row>& rows, const std::string& given, NameOf nameOf) {
    // The first match wins, and its index is returned so that the caller can reach the whole row,
    // not just its name.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (EqualsNoCase(nameOf(rows[i]), given))
            return static_cast<int>(i);
    return -1;
}

template <class Row, class NameOf> std::string Names(const std::vector<Row>& rows, NameOf nameOf) {
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (const auto& r : rows)
        names.emplace_back(nameOf(r));
    return JoinNames(names);
}

int PrintCode(Io& io, const std::string& code) {
    // main() checks that standard output was written.
    io.out.write(code.data(), static_cast<std::streamsize>(code.size()));
    return 0;
}

struct Named {
    const char* name;
    int value;
};
// The order here is also the order in which the error message for an unknown name lists the
// accepted ones.
const std::vector<Named> kButtonSets = {{"ok", msgbox::Ok},
                                        {"okcancel", msgbox::OkCancel},
                                        {"abortretryignore", msgbox::AbortRetryIgnore},
                                        {"yesnocancel", msgbox::YesNoCancel},
                                        {"yesno", msgbox::YesNo},
                                        {"retrycancel", msgbox::RetryCancel}};
const std::vector<Named> kIcons = {{"stop", msgbox::Stop},
                                   {"question", msgbox::Question},
                                   {"exclamation", msgbox::Exclamation},
                                   {"information", msgbox::Information}};
// Passed to both Pick and Names, so the names that are matched and the names shown as accepted
// come from the same place.
auto NameOfNamed = [](const Named& n) { return std::string(n.name); };

int RunMsgBox(Io& io, const Args& args) {
    Parsed p;
    const OptionSpec spec{{"--title", "--message", "--buttons", "--icon"},
                          {"--line"},
                          {"--function", "--system-modal"}};
    // The subcommand is spelled out in these messages because UsageError would add only
    // io.command, without the designer.
    if (std::string e = Parse(args, spec, p); !e.empty())
        return UsageError(io, "codegen msgbox: " + e);
    if (p.has("--message") && p.has("--line"))
        return UsageError(io, "codegen msgbox: give --message or --line, not both");

    MsgBoxDesign d;
    d.title = Value(p, "--title", "MsgBox Caption");
    d.message = AsTyped(Value(p, "--message", "Type lines and press Enter for Multiline\r\n"));
    // Replaces the default message set just above. For example, --line a --line b gives
    // "a\r\nb\r\n", with a line end after the last line too.
    if (p.lists.count("--line")) {
        d.message.clear();
        for (const auto& line : p.lists["--line"])
            d.message += line + "\r\n"; // each line as typed, then Enter
    }
    // Without the option, the button set keeps the value MsgBoxDesign starts with; the same goes
    // for the icon below.
    if (p.has("--buttons")) {
        int i = Pick(kButtonSets, p.values["--buttons"], NameOfNamed);
        if (i < 0)
            return UsageError(io, "codegen msgbox: unknown button set '" + p.values["--buttons"] +
                                      "' (accepted: " + Names(kButtonSets, NameOfNamed) + ")");
        d.buttonSet = kButtonSets[static_cast<std::size_t>(i)].value;
    }
    if (p.has("--icon")) {
        int i = Pick(kIcons, p.values["--icon"], NameOfNamed);
        if (i < 0)
            return UsageError(io, "codegen msgbox: unknown icon '" + p.values["--icon"] +
                                      "' (accepted: " + Names(kIcons, NameOfNamed) + ")");
        d.iconValue = kIcons[static_cast<std::size_t>(i)].value;
    }
    if (p.has("--function"))
        d.form = MsgBoxForm::Function;
    if (p.has("--system-modal"))
        d.modalValue = msgbox::SystemModal; // the icon is left out of the style
    return PrintCode(io, MsgBoxCode(d));
}

int RunInputBox(Io& io, const Args& args) {
    Parsed p;
    // Every option here takes one value, so the repeatable and switch lists are empty. Options
    // left out give empty texts, unlike the sample texts of the message box.
    if (std::string e = Parse(args, {{"--prompt", "--caption", "--default"}, {}, {}}, p);
        !e.empty())
        return UsageError(io, "codegen inputbox: " + e);
    InputBoxDesign d;
    d.prompt = AsTyped(Value(p, "--prompt", ""));
    d.caption = Value(p, "--caption", "");
    d.defaultText = Value(p, "--default", "");
    return PrintCode(io, InputBoxCode(d));
}

auto NameOfType = [](const DialogTypeInfo& t) { return std::string(t.name); };

// The type named `given`, or nullptr having printed the usage error.
const DialogTypeInfo* TypeNamed(Io& io, const std::string& given) {
    int i = Pick(DialogTypes(), given, NameOfType);
    if (i < 0) {
        UsageError(io, "codegen commondialog: unknown type '" + given +
                           "' (accepted: " + Names(DialogTypes(), NameOfType) + ")");
        return nullptr;
    }
    // Points into the table that DialogTypes() returns, so the caller must not free it.
    return &DialogTypes()[static_cast<std::size_t>(i)];
}

int ListFlags(Io& io, const std::string& type) {
    const DialogTypeInfo* t = TypeNamed(io, type);
    // TypeNamed has already printed the usage error, so only the exit code is left to return.
    if (!t)
        return 2;
    std::string text;
    for (const auto& entry : FlagEntries(t->type))
        text += entry + "\n";
    return PrintCode(io, text);
}

int RunCommonDialog(Io& io, const Args& args) {
    Parsed p;
    const OptionSpec spec{{"--type", "--caption", "--filter", "--list-flags"}, {"--flag"}, {}};
    if (std::string e = Parse(args, spec, p); !e.empty())
        return UsageError(io, "codegen commondialog: " + e);
    if (p.has("--list-flags")) {
        // Parse has accepted the arguments, so exactly two of them means the option and its type
        // and nothing else.
        if (args.size() != 2)
            return UsageError(io, "codegen commondialog: --list-flags TYPE takes no other option");
        return ListFlags(io, p.values["--list-flags"]);
    }

    CommonDialogDesign d;
    // The caption when no type is given; a named type brings its own, and --caption overrides
    // either one.
    d.caption = "Open";
    if (p.has("--type")) {
        const DialogTypeInfo* t = TypeNamed(io, p.values["--type"]);
        if (!t)
            return 2;
        d.type = t->type;
        d.caption = t->caption;
    } else if (p.has("--flag")) {
        // Flags are looked up in the list of one type, so they are refused unless that type was
        // named. This also ensures that the unknown flag message below has a type to show.
        return UsageError(io, "codegen commondialog: --flag needs a --type");
    }
    d.caption = Value(p, "--caption", d.caption);
    d.filter = Value(p, "--filter", "");

    // Selected entries keep the list's order, whatever order they were named in.
    const auto& entries = FlagEntries(d.type);
    // One mark per entry, so a flag named twice is still added once. With entries A, B, C, the
    // options --flag C --flag A mark the first and third, and the loop at the end adds A, then C.
    std::vector<bool> chosen(entries.size(), false);
    for (const auto& name : p.lists["--flag"]) {
        // Matches the name FlagName takes from the entry, while the whole entry is what ends up in
        // the design.
        int i = Pick(entries, name, [](const std::string& e) { return std::string(FlagName(e)); });
        if (i < 0)
            return UsageError(
                io,
                "codegen commondialog: unknown flag '" + name + "' for type " + p.values["--type"] +
                    " (accepted: " +
                    Names(entries, [](const std::string& e) { return std::string(FlagName(e)); }) +
                    ")");
        chosen[static_cast<std::size_t>(i)] = true;
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (chosen[i])
            d.selected.push_back(entries[i]);
    return PrintCode(io, CommonDialogCode(d));
}

} // namespace

int RunCodegen(Io& io, Args args) {
    if (args.empty())
        return UsageError(io, "codegen needs a designer: msgbox, inputbox or commondialog");
    const std::string designer = args[0];
    // Drops the designer's name so that Parse sees only options; it would refuse the name as an
    // unexpected argument. `args` is this function's own copy, so the caller's list is unchanged.
    args.erase(args.begin());
    if (designer == "msgbox")
        return RunMsgBox(io, args);
    if (designer == "inputbox")
        return RunInputBox(io, args);
    if (designer == "commondialog")
        return RunCommonDialog(io, args);
    return UsageError(io, "codegen: unknown designer '" + designer +
                              "' (accepted: msgbox, inputbox, commondialog)");
}

} // namespace tk::cli
