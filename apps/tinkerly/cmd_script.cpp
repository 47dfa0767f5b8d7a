// tinkerly script FILE: runs a scenario on the simulated backend.

#include <filesystem>

#include "cli.h"
#include "files/std_path.h"
#include "platform/sim/virtual_clock.h"
#include "scenario/runner.h"
#include "scenario/session.h"
#include "text/basic_error.h"
#include "text/basic_lines.h"

namespace tk::cli {

int RunScript(Io& io, Args args) {
    if (std::string bad = UnknownOption(args); !bad.empty())
        return UsageError(io, "unknown option '" + bad + "'");
    if (args.size() != 1)
        return UsageError(io, "expected one FILE");
    FileBytes bytes;
    if (!ReadInput(io, args[0], bytes))
        return kError;
    SplitText split = SplitBasicLines(bytes.view());
    // Taken from the script's own path, made absolute first so a bare name still yields a folder:
    // run from /w, tests/a.txt gives /w/tests and a.txt gives /w.
    std::string dir = Utf8Path(std::filesystem::absolute(StdPath(args[0])).parent_path());
    try {
        scenario::Session session;
        scenario::Runner runner(session, io.out, dir);
        // Nested so the session is still alive in these handlers, which need its Hide for the text
        // they print; the outer catch takes what building the session or runner throws.
        try {
            runner.Run(split.lines);
        } catch (const scenario::ScriptError& e) {
            // What the script printed goes out before the error line, so the two keep their order
            // where both streams share a terminal.
            io.out.flush();
            io.err << args[0] << ":" << e.line << ": " << session.Hide(e.message) << "\n";
            return 2;
        } catch (const UnansweredModal& e) {
            io.out.flush();
            io.err << args[0] << ": the modal window " << e.form
                   << " is still open at the end of the script\n";
            return 1;
        } catch (const std::exception& e) {
            io.out.flush();
            io.err << args[0] << ": " << session.Hide(e.what()) << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        // No run folder to run it in.
        return Fail(io, args[0], e.what());
    }
    return 0;
}

} // namespace tk::cli
