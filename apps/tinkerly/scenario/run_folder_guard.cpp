#include "scenario/run_folder_guard.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace tk::scenario {

namespace {

// Only async-signal-safe calls below: the handler runs at any point,
// perhaps in the middle of malloc.
char gRoot[PATH_MAX];
volatile sig_atomic_t gArmed = 0;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                            SIGBUS, SIGABRT, SIGFPE, SIGILL};

struct LinuxDirent {
    unsigned long long ino;
    long long off;
    unsigned short reclen;
    unsigned char type;
    char name[1];
};

// Empties the directory open as `dir` (closed here), depth first.
void RemoveContents(int dir, int depth) {
    char buffer[4096];
    // Entries are removed under the cursor, so each pass reads from the
    // start again, until a pass removes nothing more.
    bool removed = true;
    while (removed) {
        removed = false;
        lseek(dir, 0, SEEK_SET);
        long n;
        while ((n = syscall(SYS_getdents64, dir, buffer, sizeof buffer)) > 0)
            for (long at = 0; at < n;) {
                auto* entry = reinterpret_cast<LinuxDirent*>(buffer + at);
                at += entry->reclen;
                const char* name = entry->name;
                if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                    continue;
                struct stat st;
                if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                if (S_ISDIR(st.st_mode) && depth < 64) {
                    int sub = openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                    if (sub >= 0)
                        RemoveContents(sub, depth + 1);
                    removed = unlinkat(dir, name, AT_REMOVEDIR) == 0 || removed;
                } else {
                    removed = unlinkat(dir, name, 0) == 0 || removed;
                }
            }
    }
    close(dir);
}

void OnSignal(int signal) {
    if (gArmed) {
        gArmed = 0;
        int dir = open(gRoot, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dir >= 0)
            RemoveContents(dir, 0);
        rmdir(gRoot);
    }
    // Then end as the signal would have ended the process.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
    raise(signal);
}

} // namespace

void GuardRunFolder(const std::string& root) {
    if (root.size() >= sizeof gRoot)
        return;
    std::memcpy(gRoot, root.c_str(), root.size() + 1);
    gArmed = 1;
    // A stack of its own, so a crash from a stack overflow still cleans up.
    static char altStack[64 * 1024];
    stack_t alt{};
    alt.ss_sp = altStack;
    alt.ss_size = sizeof altStack;
    sigaltstack(&alt, nullptr);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (int s : kSignals) {
        struct sigaction old {};
        sigaction(s, nullptr, &old);
        // A signal the caller ignores (nohup) stays ignored.
        if (old.sa_handler != SIG_IGN)
            sigaction(s, &action, nullptr);
    }
}

void ReleaseRunFolder() {
    gArmed = 0;
}

} // namespace tk::scenario
