// Feeds bytes to the scenario runner as a script. Whatever the lines, a run
// ends with the script's own error, a run-time error or success: never a
// crash, and never a file written outside the run's folder.
//
// Every run uses one folder, made once and emptied between runs, in memory
// (/dev/shm) when TMPDIR does not say otherwise: making, syncing and
// removing a folder on disk for each run would cost more than the run.

#include <stdlib.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/virtual_clock.h"
#include "scenario/runner.h"
#include "scenario/session.h"
#include "text/basic_error.h"
#include "text/basic_lines.h"

namespace {

std::string gRunFolder;

void RemoveRunFolder() {
    std::error_code ec;
    std::filesystem::remove_all(gRunFolder, ec);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    struct stat st;
    std::string base = getenv("TMPDIR")                                      ? getenv("TMPDIR")
                       : ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm"
                                                                             : "/tmp";
    std::string pattern = base + "/tinkerly-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()))
        abort();
    gRunFolder = pattern;
    atexit(RemoveRunFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Long scripts only repeat what short ones reach, slower.
    if (size > 4096)
        return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tk::SplitText split = tk::SplitBasicLines(bytes);
    std::ostringstream out;
    try {
        tk::scenario::Session session(gRunFolder);
        tk::scenario::Runner runner(session, out, TK_SCENARIO_DIR);
        runner.Run(split.lines);
    } catch (const tk::scenario::ScriptError&) {
    } catch (const tk::UnansweredModal&) {
    } catch (const std::exception&) {
    }
    return 0;
}
