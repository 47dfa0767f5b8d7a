#include "subcommands.h"

#include <ostream>
#include <string>

namespace tk::cli {

// Subcommand entry points, defined in the cmd_*.cpp files.
int RunComment(Io &io, Args args);
int RunUncomment(Io &io, Args args);
int RunIndent(Io &io, Args args);
int RunXbase2vb(Io &io, Args args);
int RunCloneForm(Io &io, Args args);
int RunCopyControls(Io &io, Args args);
int RunDeleteControls(Io &io, Args args);
int RunScript(Io &io, Args args);
int RunProject(Io &io, Args args);
int RunCheck(Io &io, Args args);
std::string CheckOptionsText();

const std::vector<Subcommand> &Subcommands() {
    static const std::string checkOptions = CheckOptionsText();
    static const std::vector<Subcommand> table = {
        {"comment", "[FILE]", "Comment out every line, as the Comment command pastes it",
         RunComment},
        {"uncomment", "[FILE]", "Remove the first apostrophe of every line", RunUncomment},
        {"indent", "[--width N] [FILE]", "Re-indent Basic code by N blanks per level (default 3)",
         RunIndent},
        {"xbase2vb", "[FILE]",
         "Convert xBase source to Basic, as the editor's Convert command does", RunXbase2vb},
        {"clone-form", "SRC NEW --name NAME",
         "Copy a form file under a new name, as Clone Form does", RunCloneForm},
        {"copy-controls", "SRC TARGET [--control NAME]... [--menus]",
         "Copy controls (and menus) with their code into another form file", RunCopyControls},
        {"delete-controls", "FORM --control NAME... [--code-only]",
         "Delete controls and their code (or only the code) from a form file", RunDeleteControls},
        {"project", "FILE",
         "Open a .vbp or .mak project as the IDE does and list its files and forms", RunProject},
        {"check", "PROJECT [--format text|json] [--warnings-as-errors]",
         "Report what keeps a .vbp or .mak project from opening or hanging together", RunCheck,
         checkOptions.c_str(), "tinkerly check samples/Sample/Sample.vbp"},
        {"script", "FILE",
         "Run a scenario on the simulated IDE and print its dumps (docs/scenarios.md)", RunScript},
    };
    return table;
}

} // namespace tk::cli

namespace tk::cli {

void PrintSubcommandHelp(std::ostream &out, const Subcommand &sub) {
    out << "Usage: tinkerly " << sub.name << " " << sub.usage << "\n\n" << sub.summary << "\n";
    if (*sub.options)
        out << "\nOptions:\n" << sub.options;
    if (*sub.example)
        out << "\nExample:\n  " << sub.example << "\n";
}

} // namespace tk::cli
