/*
 * Lists the roots of the mounted file systems. On Windows these are the drives the system reports;
 * elsewhere the kernel's mount table is read as text and parsed by RootsFromMountTable, which
 * leaves out system mounts and repeated paths.
 */
#include "files/drives.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>

#include "files/wide_path.h"
#endif

namespace tk {

namespace {

// The table escapes blanks and tabs in paths as \040 and \011.
std::string Unescape(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            std::string digits = field.substr(i + 1, 3);
            if (digits.size() == 3 && std::all_of(digits.begin(), digits.end(),
                                                  [](char c) { return c >= '0' && c <= '7'; })) {
                // In "my\040disk" the digits 040 are octal for 32, a blank. The index moves over
                // them and the loop steps past the backslash; a backslash without three octal
                // digits is kept as it is.
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool SystemMount(const std::string& path, const std::string& type) {
    static const char* const kTypes[] = {
        "proc",       "sysfs",    "devtmpfs",    "devpts",   "cgroup",     "cgroup2", "mqueue",
        "securityfs", "debugfs",  "tracefs",     "pstore",   "bpf",        "autofs",  "hugetlbfs",
        "fusectl",    "configfs", "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs"};
    for (const char* t : kTypes)
        if (type == t)
            return true;
    // The added slash keeps the match to whole names: "/dev" and "/dev/shm" are system mounts,
    // "/devel" is not.
    for (const char* prefix : {"/proc", "/sys", "/dev", "/run"})
        if (path == prefix || path.rfind(std::string(prefix) + "/", 0) == 0)
            return true;
    return false;
}

} // namespace

std::vector<std::string> RootsFromMountTable(std::string_view table) {
    // The root is listed first even for an empty table; its own line there is then dropped as a
    // duplicate.
    std::vector<std::string> roots{"/"};
    std::istringstream in{std::string(table)};
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string device, path, type;
        if (!(fields >> device >> path >> type))
            continue;
        // Unescaped only after the line is split, as a blank in the path would otherwise end the
        // field early.
        path = Unescape(path);
        if (path.empty() || path[0] != '/' || SystemMount(path, type))
            continue;
        if (std::find(roots.begin(), roots.end(), path) == roots.end())
            roots.push_back(path);
    }
    return roots;
}

std::vector<std::string> FileSystemRoots() {
#ifdef _WIN32
    // "C:\", "D:\", ... one after another, each ended by a NUL.
    wchar_t drives[512];
    DWORD n = ::GetLogicalDriveStringsW(512, drives);
    std::vector<std::string> roots;
    // The call returns 0 on failure and more than the buffer size when it is too small; both give
    // an empty list. For "C:\" the step is 3 characters plus the NUL, and an empty string ends the
    // list.
    for (const wchar_t* d = drives; n > 0 && n < 512 && *d; d += std::wcslen(d) + 1) {
        std::string root = Utf8FromWide(d);
        std::replace(root.begin(), root.end(), '\\', '/');
        roots.push_back(root);
    }
    return roots;
#else
    std::ifstream in("/proc/self/mounts");
    std::stringstream table;
    // When the table cannot be opened the text stays empty and the result is "/" alone.
    table << in.rdbuf();
    return RootsFromMountTable(table.str());
#endif
}

} // namespace tk
