#pragma once
// Runs a scenario: a file of lines, each a command with arguments (see
// docs/scenarios.md), against a fresh Session. Dumps go to `out`. The
// commands themselves are rows of the tables in commands.h.

#include <iosfwd>
#include <string>
#include <vector>

namespace tk {
class Form;
class Control;
} // namespace tk

namespace tk::ide {
class CodeWindow;
}

namespace tk::scenario {

class Session;

using Args = std::vector<std::string>;

// A malformed line or an unknown name: the run stops with exit code 2.
// Not a std::exception, so the add-in's "errors ignored" steps let it pass.
struct ScriptError {
    int line;
    std::string message;
    const char* what() const { return message.c_str(); }
};

class Runner {
public:
    Runner(Session& session, std::ostream& out, std::string scriptDir);

    // Runs every line; raises ScriptError.
    void Run(const std::vector<std::string>& lines);

    // --- for the command handlers

    Session& session() { return s_; }
    const std::string& scriptDir() const { return scriptDir_; }
    // Prints a dump, with the session's temporary root hidden.
    void Print(const std::string& text);

    // Argument i (0 is the command), or a script error naming the command.
    const std::string& Arg(const Args& args, std::size_t i);
    int Number(const std::string& text);
    // A number that may not be negative.
    int Count(const std::string& text);
    [[noreturn]] void Fail(const std::string& what);

    Form& FindForm(const std::string& name);
    // "Name" or "Name(Index)".
    Control& FindControl(Form& form, const std::string& spec);
    ide::CodeWindow& ShowCode(const std::string& module);

private:
    bool Step(); // runs the next line; false at the end
    void Execute(const Args& args);
    bool DriveModal(Form& form);

    Session& s_;
    std::ostream& out_;
    std::string scriptDir_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    int current_ = 0; // line number being run
};

// Cuts a line into words; quoted words keep blanks and take the escapes of
// Quote(). Returns false when a quote is left open or an escape is bad.
bool Tokenize(const std::string& line, std::vector<std::string>& words);

} // namespace tk::scenario
