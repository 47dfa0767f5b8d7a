// Feeds bytes to the scenario runner as a script. Whatever the lines, a run
// ends with the script's own error, a run-time error or success: never a
// crash, and never a file written outside the run's folder.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/virtual_clock.h"
#include "scenario/runner.h"
#include "scenario/session.h"
#include "text/basic_error.h"
#include "text/basic_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Long scripts only repeat what short ones reach, slower.
    if (size > 4096)
        return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tk::SplitText split = tk::SplitBasicLines(bytes);
    std::ostringstream out;
    try {
        tk::scenario::Session session;
        tk::scenario::Runner runner(session, out, TK_SCENARIO_DIR);
        runner.Run(split.lines);
    } catch (const tk::scenario::ScriptError&) {
    } catch (const tk::UnansweredModal&) {
    } catch (const std::exception&) {
    }
    return 0;
}
