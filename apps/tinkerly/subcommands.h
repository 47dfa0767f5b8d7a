#pragma once
// The subcommands of the command-line tool: one row each in the table
// (subcommands.cpp), which the dispatcher, `tinkerly --help` and the tests
// read, and one entry point each, defined in its own cmd_*.cpp file.
// Adding a subcommand: its entry point below, its row, its cmd_*.cpp file.

#include <iosfwd>
#include <string>
#include <vector>

#include "cli.h"

namespace tk::cli {

// Entry points. Each returns the exit code (see cli.h).
int RunComment(Io& io, Args args);        // cmd_comment.cpp
int RunUncomment(Io& io, Args args);      // cmd_comment.cpp
int RunIndent(Io& io, Args args);         // cmd_comment.cpp
int RunFormat(Io& io, Args args);         // cmd_format.cpp
int RunXbase2vb(Io& io, Args args);       // cmd_xbase2vb.cpp
int RunCloneForm(Io& io, Args args);      // cmd_formfile.cpp
int RunCopyControls(Io& io, Args args);   // cmd_formfile.cpp
int RunDeleteControls(Io& io, Args args); // cmd_formfile.cpp
int RunCodegen(Io& io, Args args);        // cmd_codegen.cpp
int RunSections(Io& io, Args args);       // cmd_sections.cpp
int RunSection(Io& io, Args args);        // cmd_sections.cpp
int RunSaveSection(Io& io, Args args);    // cmd_sections.cpp
int RunProject(Io& io, Args args);        // cmd_project.cpp
int RunIcons(Io& io, Args args);          // cmd_icons.cpp
int RunHelpTopics(Io& io, Args args);     // cmd_help_topics.cpp
int RunCheck(Io& io, Args args);          // cmd_check.cpp
int RunFind(Io& io, Args args);           // cmd_find.cpp
int RunScript(Io& io, Args args);         // cmd_script.cpp
int RunLsp(Io& io, Args args);            // cmd_lsp.cpp
int RunMcp(Io& io, Args args);            // cmd_mcp.cpp

// check's options and the finding codes, from the checker's own list.
std::string CheckOptionsText(); // cmd_check.cpp

struct Subcommand {
    const char* name;
    const char* usage;   // arguments, for --help
    const char* summary; // one line, for --help
    int (*run)(Io& io, Args args);
    const char* options = ""; // "  --name VALUE  what it does\n" lines, for SUB --help
    const char* example = ""; // one command line, for SUB --help
};

// The table, in the order --help lists it.
const std::vector<Subcommand>& Subcommands();

// "Usage: tinkerly SUB ARGS", the first line of its help and of its usage
// errors.
std::string UsageLine(const Subcommand& sub);

// What `tinkerly --help` prints.
void PrintHelp(std::ostream& out);

// What `tinkerly SUB --help` prints.
void PrintSubcommandHelp(std::ostream& out, const Subcommand& sub);

// Runs the command line after "tinkerly": a subcommand, --help or
// --version. Returns the exit code.
int Dispatch(Io& io, const Args& args);

} // namespace tk::cli
