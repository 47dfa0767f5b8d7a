// tinkerly mcp: the engines as tools for coding agents, over the Model
// Context Protocol on standard input and output (one JSON-RPC message a
// line). Each tool runs the subcommand of the same name in this process;
// the tools that write (format and the form tools) run against a file
// system that keeps writes in memory and answer with the diff.

#include <istream>
#include <ostream>
#include <sstream>

#include "cli.h"
#include "dry_run_file_system.h"
#include "files/real_file_system.h"
#include "lsp/code_page.h"
#include "lsp/protocol.h"
#include "subcommands.h"
#include "unified_diff.h"

namespace tk::cli {

namespace {

using lsp::Json;

// What a subcommand left behind: its exit status and its two output streams as text. CallTool may
// rewrite it before answering, where a nonzero status is not a failure for the tool.
struct ToolRun {
    int status = 0;
    std::string out, err;
};

// Runs a subcommand with string streams in place of the real ones. Standard output carries the
// protocol, so anything a subcommand printed there would break the message stream; likewise its
// input is empty, so it cannot swallow the client's next message. The file system passed in
// decides whether its writes reach the disk.
ToolRun RunSubcommand(FileSystem& fs, const Args& args) {
    std::istringstream in;
    std::ostringstream out, err;
    Io io{in, out, err, fs};
    ToolRun run;
    run.status = Dispatch(io, args);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// A required argument that is missing or not a string throws, and the client gets an InvalidParams
// error. An optional one gives an empty string in both cases, so a dir of 5 counts as no dir. The
// text is turned from the UTF-8 of JSON into Windows-1252, the reverse of what CallTool does to
// its answer.
std::string Text(const Json& args, const char* name, bool required = true) {
    auto it = args.find(name);
    if (it == args.end() || !it->is_string()) {
        if (required)
            throw lsp::ProtocolError(lsp::error_code::InvalidParams,
                                     std::string("argument '") + name + "' must be a string");
        return "";
    }
    return lsp::FromUtf8(it->get<std::string>(), lsp::CodePage::Windows1252);
}

// Only a JSON true counts; a missing value, a number or the string "true" is false.
bool Flag(const Json& args, const char* name) {
    auto it = args.find(name);
    return it != args.end() && it->is_boolean() && it->get<bool>();
}

// Entries that are not strings are dropped, and a missing or wrongly typed list gives an empty
// one. It is left to the subcommand to say that names are needed.
std::vector<std::string> Names(const Json& args, const char* name) {
    std::vector<std::string> names;
    auto it = args.find(name);
    if (it != args.end() && it->is_array())
        for (const Json& n : *it)
            if (n.is_string())
                names.push_back(lsp::FromUtf8(n.get<std::string>(), lsp::CodePage::Windows1252));
    return names;
}

// Builds the input schema of one tool. String properties come as pairs of name and description;
// those of other types come ready made in `extra`, which is merged last and so wins over a string
// property of the same name.
Json Schema(std::initializer_list<std::pair<const char*, const char*>> strings,
            std::initializer_list<const char*> required, Json extra = Json::object()) {
    Json properties = Json::object();
    for (const auto& [name, what] : strings)
        properties[name] = {{"type", "string"}, {"description", what}};
    for (auto& [name, value] : extra.items())
        properties[name] = value;
    return {{"type", "object"}, {"properties", properties}, {"required", Json(required)}};
}

// Built on the first call and kept for the life of the process. Each name here needs its branch in
// CallTool, and the required lists should agree with the arguments that branch reads through Text
// as required. For find, neither project nor dir is listed, because either will do; CallTool
// checks that one is there.
const Json& Tools() {
    static const Json tools = Json::array({
        {{"name", "find"},
         {"description", "Search a project's (or a directory's) source files as the Code Finder "
                         "does: one line per match, file, line, procedure and text."},
         {"inputSchema", Schema({{"text", "the text to find, any case"},
                                 {"project", "a .vbp or .mak file"},
                                 {"dir", "a directory to search instead of a project"},
                                 {"kind", "all (default), definitions or assignments"}},
                                {"text"})}},
        {{"name", "check"},
         {"description", "The project's health report as JSON: {file, line, severity, code, "
                         "message} for what keeps it from opening or hanging together."},
         {"inputSchema", Schema({{"project", "a .vbp or .mak file"}}, {"project"})}},
        {{"name", "sections"},
         {"description", "A module's sections: the declarations and each procedure, with its "
                         "start in bytes."},
         {"inputSchema", Schema({{"file", "a .bas, .cls or .frm file"}}, {"file"})}},
        {{"name", "section"},
         {"description", "The text of one section: \"(declarations)\" or a procedure's name."},
         {"inputSchema", Schema({{"file", "a .bas, .cls or .frm file"}, {"name", "the section"}},
                                {"file", "name"})}},
        {{"name", "format"},
         {"description", "What `tinkerly format` would change in a file, as a unified diff; "
                         "nothing is written."},
         {"inputSchema", Schema({{"file", "a module, class or form file"}}, {"file"},
                                {{"width",
                                  {{"type", "integer"},
                                   {"description", "blanks a level, 0 to 16 (default 4)"}}}})}},
        {{"name", "clone_form"},
         {"description", "Dry run of Clone Form: the new form (and its pictures file) as a diff."},
         {"inputSchema", Schema({{"source", "the form to clone"},
                                 {"new_path", "the new form file"},
                                 {"name", "the clone's form name"}},
                                {"source", "new_path", "name"})}},
        {{"name", "copy_controls"},
         {"description", "Dry run of Copy Controls: the target form's diff after copying the "
                         "controls with their code (and their pictures)."},
         {"inputSchema",
          Schema(
              {{"source", "the form to copy from"}, {"target", "the form to copy into"}},
              {"source", "target"},
              {{"controls",
                {{"type", "array"},
                 {"items", {{"type", "string"}}},
                 {"description", "controls placed directly on the form"}}},
               {"menus", {{"type", "boolean"}, {"description", "copy every top-level menu too"}}},
               {"pictures",
                {{"type", "boolean"},
                 {"description", "carry the pictures into the target's .frx"}}}})}},
        {{"name", "delete_controls"},
         {"description", "Dry run of Delete Controls: the form's diff after deleting the controls "
                         "with their code (or only the code)."},
         {"inputSchema",
          Schema(
              {{"form", "the form file"}}, {"form", "controls"},
              {{"controls",
                {{"type", "array"},
                 {"items", {{"type", "string"}}},
                 {"description", "controls placed directly on the form"}}},
               {"code_only", {{"type", "boolean"}, {"description", "delete only their code"}}}})}},
    });
    return tools;
}

// The diffs of what a dry run wrote; binary files (a .frx) by size only.
std::string DiffsOf(DryRunFileSystem& fs) {
    // Changes are keyed by path; an entry without bytes stands for a deleted file.
    std::string out;
    for (const auto& [path, bytes] : fs.Changes()) {
        if (path.find(".tk~") != std::string::npos)
            continue; // a temporary of the safe replace
        // Empty when the file did not exist before, which is different from a file that existed
        // with no bytes.
        std::optional<std::string> before = fs.Original(path);
        if (!bytes) {
            out += "would delete " + path + "\n";
            continue;
        }
        // A NUL byte in either the new or the old content marks the file as binary, so a change
        // from binary to text is not run through the line diff either.
        bool binary = bytes->find('\0') != std::string::npos ||
                      (before && before->find('\0') != std::string::npos);
        if (binary) {
            out += "would write " + path + " (" + std::to_string(bytes->size()) + " bytes, was " +
                   (before ? std::to_string(before->size()) + " bytes" : std::string("absent")) +
                   ")\n";
            continue;
        }
        // A new file is compared with empty text, so the whole of it shows as added.
        out += UnifiedDiff(before.value_or(""), *bytes, path);
    }
    return out.empty() ? "no change\n" : out;
}

// Turns the tool's arguments into a command line, runs it and wraps the outcome as a tool result.
// Tools that only read get the real file system, the writing ones the dry one. Both are local to
// the call, so what one dry run wrote is not there for the next.
Json CallTool(const std::string& name, const Json& args) {
    RealFileSystem real;
    DryRunFileSystem dry;
    ToolRun run;
    bool dryRun = false;
    if (name == "find") {
        Args a{"find", Text(args, "text")};
        std::string dir = Text(args, "dir", false);
        // The directory wins when both are given. Without it the project becomes required, so a
        // call with neither ends in an InvalidParams error.
        if (!dir.empty()) {
            a.push_back("--dir");
            a.push_back(dir);
        } else {
            a.push_back(Text(args, "project"));
        }
        std::string kind = Text(args, "kind", false);
        // Any other kind, "all" included, adds no flag and searches for everything.
        if (kind == "definitions" || kind == "assignments")
            a.push_back("--" + kind);
        run = RunSubcommand(real, a);
        // Status 1 with nothing on standard error means that the search found nothing, which is a
        // good answer and not an error. With a message there, the failure stands.
        if (run.status == 1 && run.err.empty())
            run = {0, "no match\n", ""};
    } else if (name == "check") {
        run = RunSubcommand(real, {"check", Text(args, "project"), "--format", "json"});
        // Only status 1 is cleared; any other nonzero status still comes back as an error.
        if (run.status == 1)
            run.status = 0; // errors found is the report, not a failure
    } else if (name == "sections") {
        run = RunSubcommand(real, {"sections", Text(args, "file")});
    } else if (name == "section") {
        run = RunSubcommand(real, {"section", Text(args, "file"), Text(args, "name")});
    } else if (name == "format") {
        // Formatting in place makes the result a write, which the dry file system holds and
        // DiffsOf can show. Without --in-place the command would print the whole file instead.
        Args a{"format", "--in-place"};
        // A width that is not an integer is ignored and the default applies. The range is left to
        // the subcommand: 20 is passed on and comes back as its usage error.
        if (auto it = args.find("width"); it != args.end() && it->is_number_integer()) {
            a.push_back("--width");
            a.push_back(std::to_string(it->get<int>()));
        }
        a.push_back(Text(args, "file"));
        run = RunSubcommand(dry, a);
        dryRun = true;
    } else if (name == "clone_form") {
        // No --force is passed, so a new_path that exists already is reported as an error and not
        // shown as a replacement.
        run = RunSubcommand(dry, {"clone-form", Text(args, "source"), Text(args, "new_path"),
                                  "--name", Text(args, "name")});
        dryRun = true;
    } else if (name == "copy_controls") {
        // Neither --rename nor --backup is passed, so a refusal by the engine reaches the client
        // as the tool's error text.
        Args a{"copy-controls", Text(args, "source"), Text(args, "target")};
        for (const std::string& c : Names(args, "controls")) {
            a.push_back("--control");
            a.push_back(c);
        }
        if (Flag(args, "menus"))
            a.push_back("--menus");
        if (Flag(args, "pictures"))
            a.push_back("--with-pictures");
        run = RunSubcommand(dry, a);
        dryRun = true;
    } else if (name == "delete_controls") {
        // An empty list of controls adds no --control, and the subcommand's own check then refuses
        // the call.
        Args a{"delete-controls", Text(args, "form")};
        for (const std::string& c : Names(args, "controls")) {
            a.push_back("--control");
            a.push_back(c);
        }
        if (Flag(args, "code_only"))
            a.push_back("--code-only");
        run = RunSubcommand(dry, a);
        dryRun = true;
    } else {
        throw lsp::ProtocolError(lsp::error_code::InvalidParams, "unknown tool " + name);
    }
    // A dry run that worked answers with the diff in place of the subcommand's output, whose
    // "wrote ..." line would claim a write that did not happen. A failed one has no diff worth
    // showing, so its output and error text are given.
    std::string text = run.status == 0 && dryRun ? DiffsOf(dry) : run.out;
    if (run.status != 0)
        text += run.err;
    // A subcommand that failed is still a proper result, marked by isError, so the agent can read
    // the reason. Protocol errors are kept for calls that could not be made at all.
    return {
        {"content", {{{"type", "text"}, {"text", lsp::ToUtf8(text, lsp::CodePage::Windows1252)}}}},
        {"isError", run.status != 0}};
}

// Returns the result for one request or throws; RunMcp puts the envelope with the id around either
// outcome. A missing method is taken as an empty name and ends as an unknown method.
Json Answer(const Json& message) {
    const std::string method = message.value("method", "");
    // These may be something other than an object, so the branches that read them test the type
    // first.
    const Json params = message.contains("params") ? message["params"] : Json::object();
    if (method == "initialize") {
        // The version used when the client names none; a string the client sends is echoed back as
        // it is.
        std::string version = "2024-11-05";
        if (params.is_object() && params.contains("protocolVersion") &&
            params["protocolVersion"].is_string())
            version = params["protocolVersion"];
        return {{"protocolVersion", version},
                {"capabilities", {{"tools", {{"listChanged", false}}}}},
                {"serverInfo", {{"name", "tinkerly"}, {"version", "2.0.0"}}}};
    }
    if (method == "ping")
        return Json::object();
    if (method == "tools/list")
        return {{"tools", Tools()}};
    if (method == "tools/call") {
        if (!params.is_object() || !params.contains("name") || !params["name"].is_string())
            throw lsp::ProtocolError(lsp::error_code::InvalidParams, "tools/call needs a name");
        // Missing arguments become an empty object, so a tool with required ones reports the first
        // it lacks by name.
        Json args = params.contains("arguments") && params["arguments"].is_object()
                        ? params["arguments"]
                        : Json::object();
        return CallTool(params["name"], args);
    }
    throw lsp::ProtocolError(lsp::error_code::MethodNotFound, "unknown method " + method);
}

} // namespace

// Every subcommand takes its arguments by value, as the table calls it.
int RunMcp(Io& io, Args args) { // NOLINT(performance-unnecessary-value-param)
    if (auto bad = UnknownOption(args); !bad.empty())
        return UsageError(io, "mcp: unknown option " + bad);
    if (!args.empty())
        return UsageError(io, "usage: tinkerly mcp");
    // Serves until standard input ends, which is the normal way to stop and gives status 0.
    std::string line;
    while (std::getline(io.in, line)) {
        // The carriage return is among the blanks because getline leaves it on a line that ends in
        // CR LF.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        // The last argument turns off exceptions: bad text gives a discarded value, which is
        // tested below.
        Json message = Json::parse(line, nullptr, false);
        Json reply;
        // Valid JSON that is not an object, such as an array of requests, is answered the same
        // way. No id can be read from it, so the reply carries null.
        if (message.is_discarded() || !message.is_object()) {
            reply = {{"jsonrpc", "2.0"},
                     {"id", nullptr},
                     {"error",
                      {{"code", lsp::error_code::ParseError}, {"message", "not a JSON object"}}}};
        } else if (!message.contains("id") || message["id"].is_null()) {
            // This is decided before Answer is called, so a tools/call sent without an id runs
            // nothing.
            continue; // notifications (initialized, cancelled) need no answer
        } else {
            try {
                reply = {{"jsonrpc", "2.0"}, {"id", message["id"]}, {"result", Answer(message)}};
            } catch (const lsp::ProtocolError& e) {
                // Keeps the code chosen where the error was thrown, such as InvalidParams or
                // MethodNotFound.
                reply = {{"jsonrpc", "2.0"},
                         {"id", message["id"]},
                         {"error", {{"code", e.code}, {"message", e.what()}}}};
            } catch (const std::exception& e) {
                // Anything else thrown while answering becomes an error reply too, so one failed
                // request does not end the server for those that follow.
                reply = {
                    {"jsonrpc", "2.0"},
                    {"id", message["id"]},
                    {"error", {{"code", lsp::error_code::InternalError}, {"message", e.what()}}}};
            }
        }
        io.out << lsp::Dump(reply) << "\n";
        // The client waits for this reply before it goes on, so it must not stay in the buffer.
        io.out.flush();
    }
    return 0;
}

} // namespace tk::cli
