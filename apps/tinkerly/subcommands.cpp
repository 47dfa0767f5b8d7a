/*
 * Maps the first word of the command line to a function and prints the help texts, both from one
 * table of rows. Dispatch looks the word up by walking the table, records the command's name and
 * usage line in the Io object, then either prints that row's help or calls the row's function with
 * the remaining arguments. What the function returns becomes the exit code, and a standard
 * exception leaving it is turned into a message through Fail. The general help walks the same
 * table, so a new row shows up in both places without further edits here.
 */
#include "subcommands.h"

#include "version.h"

#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

namespace tk::cli {

namespace {

// A macro and not a constant, because the indent and format rows join it to their own literals:
// the compiler merges adjacent string literals, but cannot merge a literal with a pointer. The
// text keeps its final line end, so format's extra lines can follow it directly.
#define BATCH_OPTIONS                                                                              \
    "  -i, --in-place   rewrite each FILE (a .vbp or .mak: the files it lists) when it changes\n"  \
    "  --backup SUFFIX  with --in-place: keep each original as FILE plus SUFFIX\n"                 \
    "  --check          print the FILEs that would change; exit 1 if there are any\n"              \
    "Each file keeps its line ends; with -i or --check only the code of a module changes:\n"       \
    "a form's description and a module's Attribute lines stay as they are.\n"                      \
    "A rewritten file is a new file under the old name, so a crash leaves the old or the\n"        \
    "new one: a symbolic link is written through, a hard link keeps the old content.\n"

// The same text as a plain pointer, for the rows that add no option lines of their own: comment,
// uncomment and xbase2vb.
constexpr const char* kBatchOptions = BATCH_OPTIONS;

} // namespace

// Both statics are built on the first call and live until the program ends, so callers may keep
// the reference and pointers into the rows. Rows are filled by position: name, usage, summary,
// function, options, example. Five of the six are strings, so swapping two of those still compiles
// and only shows up as wrong help or an unknown name.
const std::vector<Subcommand>& Subcommands() {
    // The check row keeps only the c_str() pointer of this string. It therefore has to be static,
    // and declared before the table, so that it exists when the row is built and outlives it; a
    // plain local would leave the row pointing at freed memory after the first call.
    static const std::string checkOptions = CheckOptionsText();
    // Names must be unique, since Dispatch stops at the first match, and a row called "help" would
    // never be reached because that word is handled earlier. Option texts end with their own line
    // end; summaries and examples do not, as the printing code adds it.
    static const std::vector<Subcommand> table = {
        {"comment", "[FILE] | --in-place FILE... | --check FILE...",
         "Comment out every line, as the Comment command pastes it", RunComment, kBatchOptions,
         "tinkerly comment --in-place --backup .orig Module1.bas"},
        {"uncomment", "[FILE] | --in-place FILE... | --check FILE...",
         "Remove the first apostrophe of every line", RunUncomment, kBatchOptions,
         "tinkerly uncomment Module1.bas > Module1.new"},
        {"indent", "[--width N] [FILE] | --in-place FILE... | --check FILE...",
         "Re-indent Basic code by N blanks per level (default 3)", RunIndent,
         "  --width N        blanks per level, one digit 0 to 9 (default 3)\n" BATCH_OPTIONS,
         "tinkerly indent --check Project.vbp"},
        {"format", "[--width N] [FILE] | --in-place FILE... | --check FILE...",
         "Lay out whole module files: module level at column 0, each block one level in", RunFormat,
         "  --width N        blanks per level, 0 to 16 (default 4)\n" BATCH_OPTIONS
         "Procedure bodies, blocks, Type and Enum members go one level in; labels and #If\n"
         "lines stand at column 0; continuation lines move with their statement; trailing\n"
         "blanks go; blank lines, comments' text and Attribute lines stay.\n"
         "Unlike indent (the add-in's command, for a selection), it starts at module level.\n",
         "tinkerly format --check Project.vbp"},
        {"xbase2vb", "[FILE] | --in-place FILE... | --check FILE...",
         "Convert xBase source to Basic, as the editor's Convert command does", RunXbase2vb,
         kBatchOptions, "tinkerly xbase2vb ORDERS.PRG > Orders.bas"},
        {"clone-form", "SRC NEW --name NAME [--force [--backup SUFFIX]]",
         "Copy a form file under a new name, as Clone Form does, with its pictures file",
         RunCloneForm,
         "  --name NAME      the clone's internal form name\n"
         "  --force          overwrite NEW, and its pictures file, when they exist\n"
         "  --backup SUFFIX  with --force: keep the form NEW replaces as NEW plus SUFFIX\n",
         "tinkerly clone-form Orders.frm Invoices.frm --name frmInvoices"},
        {"copy-controls",
         "SRC TARGET [--control NAME]... [--menus] [--with-pictures] [--rename] [--backup SUFFIX]",
         "Copy controls (and menus) with their code into another form file", RunCopyControls,
         "  --control NAME   a control placed directly on the form, with all it contains "
         "(repeatable);\n"
         "                   one inside a container that is not given is left out, and named\n"
         "  --menus          every top-level menu of SRC with its submenus\n"
         "  --with-pictures  copy the controls' pictures into TARGET's own pictures file\n"
         "  --rename         a name TARGET has already goes in under the next free name\n"
         "                   (cmdOK as cmdOK1), its procedures renamed; without it, exit 1\n"
         "  --backup SUFFIX  keep TARGET as it was as TARGET plus SUFFIX\n",
         "tinkerly copy-controls Orders.frm Invoices.frm --control cmdPrint --with-pictures"},
        {"delete-controls",
         "FORM --control NAME... [--code-only] [--all-elements] [--backup SUFFIX]",
         "Delete controls and their code (or only the code) from a form file", RunDeleteControls,
         "  --control NAME   a control placed directly on the form (repeatable); its event code "
         "goes too\n"
         "  --code-only      delete only the code; the controls stay\n"
         "  --all-elements   a control array's code serves every element: needed to delete it\n"
         "                   (without it, exit 1 naming the array and its elements)\n"
         "  --backup SUFFIX  keep FORM as it was as FORM plus SUFFIX\n",
         "tinkerly delete-controls Orders.frm --control cmdOld --control lblOld"},
        {"codegen", "msgbox|inputbox|commondialog [OPTIONS]",
         "Print the Basic code a CodeGen designer pastes for the choices given", RunCodegen,
         "  msgbox:\n"
         "    --title TEXT          the title (default \"MsgBox Caption\")\n"
         "    --message TEXT        the whole message; LF or CR LF ends a line\n"
         "    --line TEXT           one message line; repeat for more (instead of --message)\n"
         "    --buttons SET         ok (default), okcancel, abortretryignore, yesnocancel, yesno, "
         "retrycancel\n"
         "    --icon ICON           stop (default), question, exclamation, information\n"
         "    --function            the function form, with the answer's If block\n"
         "    --system-modal        system modal; the icon is left out\n"
         "  inputbox:\n"
         "    --prompt TEXT  --caption TEXT  --default TEXT   (each empty by default)\n"
         "  commondialog:\n"
         "    --type TYPE           open, saveas, color, font, printer, help (none: no code)\n"
         "    --caption TEXT        the dialog caption, or the help file (default: the type's)\n"
         "    --filter TEXT         the filter, e.g. \"All Files (*.*)|*.*\" (default empty)\n"
         "    --flag NAME           a flag of the type, e.g. OFN_READONLY; repeat for more\n"
         "    --list-flags TYPE     print the flag entries of a type and nothing else\n",
         "tinkerly codegen commondialog --type open --filter \"All Files (*.*)|*.*\" --flag "
         "OFN_READONLY"},
        {"sections", "FILE",
         "List a module's sections as the editor's Module Open does: NAME|START, START in bytes "
         "from 1",
         RunSections, "", "tinkerly sections MAIN.BAS"},
        {"section", "FILE NAME",
         "Print one section of a module (\"(declarations)\", a procedure, or a line of "
         "sections) with the file's line ends",
         RunSection, "", "tinkerly section MAIN.BAS Report"},
        {"save-section", "FILE NAME < TEXT",
         "Replace a section with standard input as the editor's Save does, after copying FILE to "
         "its .BAK backup",
         RunSaveSection, "",
         "tinkerly section MAIN.BAS Report | sed s/x/y/ | tinkerly save-section MAIN.BAS Report"},
        {"project", "FILE",
         "Open a .vbp or .mak project as the IDE does and list its files and forms", RunProject, "",
         "tinkerly project Orders.vbp"},
        {"icons", "FILE [--extract DIR]",
         "List the icons of an icon file, executable or bitmap: index, size, colour depth",
         RunIcons, "  --extract DIR  write each image as DIR/NAME-INDEX.png (DIR is created)\n",
         "tinkerly icons app.exe --extract icons/"},
        {"help-topics", "FILE.RTF",
         "List the topic entries of a help project's RTF source, as Select Help Topic shows them",
         RunHelpTopics, "", "tinkerly help-topics manual.rtf"},
        {"check", "PROJECT [--format text|json] [--warnings-as-errors]",
         "Report what keeps a .vbp or .mak project from opening or hanging together", RunCheck,
         checkOptions.c_str(), "tinkerly check samples/Sample/Sample.vbp"},
        {"find", "TEXT (PROJECT | --dir DIR) [--definitions | --assignments]",
         "Search a project's or a directory's source files as the Code Finder does, one line per "
         "match",
         RunFind,
         "  --dir DIR        search the .frm, .bas and .prg files of DIR instead of a project's "
         "files\n"
         "  --definitions    only lines that declare or define a name holding TEXT\n"
         "  --assignments    only lines that assign to a part of TEXT\n"
         "  --format LAYOUT  one match's line: {file} {line} {procedure} {text} {entry}, \\t and "
         "\\n\n"
         "                   (default \"{file}\\t{line}\\t{procedure}\\t{text}\\n\")\n"
         "  --threads N      search N files at a time (default: one per processor)\n"
         "Exit status: 0 with matches, 1 without, 2 on a usage error or a file that cannot be "
         "opened.\n",
         "tinkerly find Total samples/Sample/Sample.vbp --definitions"},
        {"script", "FILE",
         "Run a scenario on the simulated IDE and print its dumps (docs/scenarios.md)", RunScript,
         "", "tinkerly script tests/scenarios/clone_form.scn"},
        {"lsp", "[--stdio]",
         "Serve editors over the Language Server Protocol on standard input and output", RunLsp,
         "  --stdio          accepted for editors that pass it; stdio is the only transport\n"
         "Set-up for Neovim, Helix, Kate, Emacs and VS Code: docs/editors.md.\n",
         "tinkerly lsp --stdio"},
        {"mcp", "",
         "Serve coding agents over the Model Context Protocol on standard input and output", RunMcp,
         "Tools: find, check, sections, section, and as dry runs answering with the diff:\n"
         "format, clone_form, copy_controls, delete_controls (see docs/editors.md).\n",
         "tinkerly mcp < requests.jsonl"},
    };
    return table;
}

namespace {
// Being constexpr, this compiles only if TINKERLY_VERSION is a constant usable as a C string, such
// as a string literal.
constexpr const char* kVersion = TINKERLY_VERSION;
} // namespace

// For the row "sections" with usage "FILE" this gives "Usage: tinkerly sections FILE". No line end
// is added, because the text is also stored in io.usage and not only printed.
std::string UsageLine(const Subcommand& sub) {
    // The leading std::string makes each + a string concatenation; two C string pointers cannot be
    // added.
    return std::string("Usage: tinkerly ") + sub.name + " " + sub.usage;
}

// The caller picks the stream: standard output when help was asked for, the error stream when the
// command line was empty.
void PrintHelp(std::ostream& out) {
    out << "Usage: tinkerly SUBCOMMAND [ARGS...]\n"
           "       tinkerly --help | --version\n\n"
           "Subcommands:\n";
    // Two lines per row: the name and arguments after two blanks, then the summary after six.
    for (const auto& sub : Subcommands()) {
        std::string head = std::string("  ") + sub.name + " " + sub.usage;
        out << head << "\n      " << sub.summary << "\n";
    }
    // Written by hand, not derived from the codes the subcommands return, so a change to the
    // meaning of an exit code has to be repeated here.
    out << "\nExit status, in every subcommand:\n"
           "  0  nothing to report\n"
           "  1  findings, or files that would change (each one named)\n"
           "  2  an error: a usage error, or an input that cannot be read or an output\n"
           "     that cannot be written (each one named on standard error)\n"
           "find exits as grep does: 0 with matches, 1 without, 2 on an error.\n";
}

void PrintSubcommandHelp(std::ostream& out, const Subcommand& sub) {
    out << UsageLine(sub) << "\n\n" << sub.summary << "\n";
    // Looks at the first character, so an empty text drops the heading too. The pointer itself
    // must not be null; the defaults in Subcommand are empty strings for that reason.
    if (*sub.options)
        out << "\nOptions:\n" << sub.options;
    if (*sub.example)
        out << "\nExample:\n  " << sub.example << "\n";
}

// Takes the arguments without the program name. The order of the tests matters: empty line,
// general help, version, then the table.
int Dispatch(Io& io, const Args& args) {
    // An empty command line counts as a usage error: the same help text, but on the error stream
    // and with exit code 2, so a pipe reading standard output gets nothing.
    if (args.empty()) {
        PrintHelp(io.err);
        return 2;
    }
    const std::string& first = args[0];
    // Recognised only as the first argument, and whatever follows is ignored: "help find" prints
    // the general help, while "find --help" reaches the row's own.
    if (first == "--help" || first == "-h" || first == "help") {
        PrintHelp(io.out);
        return 0;
    }
    if (first == "--version") {
        io.out << "tinkerly " << kVersion << "\n";
        return 0;
    }
    for (const auto& sub : Subcommands()) {
        // The whole name has to match, case included, so "section" and "sections" do not get in
        // each other's way.
        if (first != sub.name)
            continue;
        // Everything after the name, possibly nothing: "find Total --dir src" leaves Total, --dir
        // and src. args is not empty here, so begin() + 1 is valid.
        Args rest(args.begin() + 1, args.end());
        // Set before the subcommand runs, since its usage errors open with this usage line.
        io.command = sub.name;
        io.usage = UsageLine(sub);
        // -h means help only when it stands alone; beside other arguments it is passed on to the
        // subcommand. --help counts in any position, even after an option that takes a value, so
        // no subcommand ever receives it.
        bool help = rest.size() == 1 && rest[0] == "-h";
        for (const auto& a : rest)
            help = help || a == "--help";
        // Answered before the run, so the other arguments are not checked and no file is touched.
        if (help) {
            PrintSubcommandHelp(io.out, sub);
            return 0;
        }
        // Whatever escapes a subcommand still ends in a message and exit 2.
        try {
            // rest may be moved from because nothing reads it afterwards; the handlers below use
            // only io and sub.
            return sub.run(io, std::move(rest));
        } catch (const std::bad_alloc&) {
            // bad_alloc derives from std::exception, so its handler has to come first, or the
            // general one would take it and print the library's what() text instead.
            return Fail(io, sub.name, "Out of memory");
        } catch (const std::exception& e) {
            return Fail(io, sub.name, e.what());
        }
    }
    // Reached only when no row matched, as a match always returns from inside the loop. An option
    // put before the subcommand's name ends up here too: "--dir src find" reports '--dir'.
    return UsageError(io, "unknown subcommand '" + first + "' (see tinkerly --help)");
}

} // namespace tk::cli
