#include "scenario/run_folder_guard.h"

#include <windows.h>

#include <filesystem>
#include <mutex>

#include "files/std_path.h"

namespace tk::scenario {

namespace {

// The console's control handler runs on a thread of its own, so unlike a
// POSIX signal handler it may take a lock and allocate.
std::mutex gMutex;
std::string gRoot;
bool gArmed = false;

BOOL WINAPI OnControl(DWORD) {
    std::lock_guard<std::mutex> hold(gMutex);
    if (gArmed) {
        gArmed = false;
        std::error_code ignored;
        std::filesystem::remove_all(StdPath(gRoot), ignored);
    }
    return FALSE; // then end as the event would have ended the process
}

} // namespace

void GuardRunFolder(const std::string& root) {
    std::lock_guard<std::mutex> hold(gMutex);
    gRoot = root;
    gArmed = true;
    static bool installed = ::SetConsoleCtrlHandler(OnControl, TRUE) != 0;
    (void)installed;
}

void ReleaseRunFolder() {
    std::lock_guard<std::mutex> hold(gMutex);
    gArmed = false;
}

} // namespace tk::scenario
