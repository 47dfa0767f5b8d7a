/*
 * Splits scenario lines into words and runs each line through the command table. Run repeats Step
 * until the lines end, and an open modal form calls Step again through DriveModal, so later lines
 * run inside the command that opened it. Both levels share lines_, next_ and current_. Fail throws
 * a ScriptError with the current line number, and the argument and lookup helpers report through
 * it.
 */
#include "scenario/runner.h"

#include "platform/sim/scripted_user.h"

#include <ostream>

#include "ide/ide.h"
#include "scenario/commands.h"
#include "scenario/escape.h"
#include "scenario/session.h"
#include "text/basic_error.h"
#include "text/control_key.h"

namespace tk::scenario {

// A # starts a comment only where a word would begin, so a#b stays one word. The line `say "a b" #
// x` gives say and a b, and "" gives an empty word. False means an unclosed quote or a bad escape.
bool Tokenize(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        if (c == '"') {
            std::size_t j = i + 1;
            std::string raw;
            while (j < line.size() && line[j] != '"') {
                // Copies the backslash and the character after it together, so an escaped quote
                // does not end the word; Unescape decodes the pair afterwards.
                if (line[j] == '\\' && j + 1 < line.size()) {
                    raw += line[j];
                    ++j;
                }
                raw += line[j];
                ++j;
            }
            if (j >= line.size())
                return false;
            std::string bytes;
            if (!Unescape(raw, bytes))
                return false;
            words.push_back(bytes);
            i = j + 1;
            continue;
        }
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        words.push_back(line.substr(i, j - i));
        i = j;
    }
    return true;
}

Runner::Runner(Session& session, std::ostream& out, std::string scriptDir)
    : s_(session), out_(out), scriptDir_(std::move(scriptDir)) {
    s_.sim().user().setModalDriver([this](Form& f) { return DriveModal(f); });
}

void Runner::Fail(const std::string& what) {
    throw ScriptError{current_, what};
}

void Runner::Print(const std::string& text) {
    out_ << s_.Hide(text);
}

const std::string& Runner::Arg(const Args& args, std::size_t i) {
    if (i >= args.size())
        Fail("'" + args[0] + (args[0] == "dump" && args.size() > 1 ? " " + args[1] : "") +
             "' needs more arguments");
    return args[i];
}

int Runner::Number(const std::string& text) {
    try {
        std::size_t used = 0;
        int v = std::stoi(text, &used);
        // stoi stops at the first character that does not fit: "12x" gives 12 with two characters
        // used out of three, and is refused here.
        if (used != text.size())
            Fail("not a number: " + text);
        return v;
    } catch (const std::logic_error&) {
        Fail("not a number: " + text);
    }
}

int Runner::Count(const std::string& text) {
    int v = Number(text);
    if (v < 0)
        Fail("may not be negative: " + text);
    return v;
}

void Runner::Run(const std::vector<std::string>& lines) {
    lines_ = lines;
    next_ = 0;
    while (Step()) {
    }
}

bool Runner::Step() {
    while (next_ < lines_.size()) {
        current_ = static_cast<int>(next_) + 1;
        // next_ moves on before the command runs, because a modal form opened by it re-enters Step
        // and must continue with the following line.
        const std::string& line = lines_[next_++];
        std::vector<std::string> args;
        if (!Tokenize(line, args))
            Fail("unbalanced quote or bad escape");
        if (args.empty())
            continue;
        try {
            Execute(args);
            // Back in the message loop: queued keystrokes arrive.
            if (s_.started())
                s_.sim().runtime().DeliverPendingKeys();
        } catch (const UnfitAnswer& e) {
            Fail(e.message);
        }
        return true;
    }
    return false;
}

// A modal form is open: the following lines act on it until it closes.
bool Runner::DriveModal(Form&) {
    // Step also counts blank and comment lines it skips. When nothing was left to run, the old
    // number is restored, so a later failure names the last line that ran.
    int line = current_;
    bool ran = Step();
    if (!ran)
        current_ = line;
    return ran;
}

ide::CodeWindow& Runner::ShowCode(const std::string& module) {
    s_.Start();
    try {
        return s_.ide().ShowCodeWindow(module);
    } catch (const BasicError&) {
        Fail("no module named " + module);
    }
}

Form& Runner::FindForm(const std::string& name) {
    Runtime& rt = s_.sim().runtime();
    if (Form* f = rt.findForm(name))
        return *f;
    // Loaded forms come first; the IDE's code windows and designers are searched only once the
    // session has started.
    if (s_.started()) {
        if (auto* w = s_.ide().codeWindow(name))
            return *w;
        if (auto* d = s_.ide().designer(name))
            return *d;
    }
    Fail("no loaded form named " + name);
}

Control& Runner::FindControl(Form& form, const std::string& spec) {
    std::string name;
    int index = -1;
    if (!ParseControlKey(spec, name, index))
        Fail("not a control name: " + spec);
    Control* c = form.find(name, index);
    if (!c)
        Fail("no control " + spec + " on " + form.name());
    return *c;
}

// args[0] exists because Step skips lines without words.
void Runner::Execute(const Args& args) {
    for (const CommandRow& row : Commands())
        if (args[0] == row.name)
            return row.run(*this, args);
    Fail("unknown command " + args[0]);
}

} // namespace tk::scenario
