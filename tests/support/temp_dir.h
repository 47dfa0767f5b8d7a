#pragma once
// A fresh directory under /tmp (on Windows the user's temporary folder) for
// one test, removed with everything in it afterwards, and plain std I/O to
// set up and inspect files independently of the code under test. Paths are
// UTF-8 with "/" on every system.

#include <stdlib.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/std_path.h"

namespace tk::test {

class TempDir {
public:
    TempDir() {
#ifdef _WIN32
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            auto dir =
                std::filesystem::temp_directory_path() / ("tk-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(dir))
                path_ = Utf8Path(dir);
        }
        if (path_.empty())
            throw std::runtime_error("cannot make a temporary directory");
#else
        char pattern[] = "/tmp/tk-test-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
#endif
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(StdPath(path_), ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const {
        return path_;
    }
    std::string operator/(const std::string& name) const {
        return path_ + "/" + name;
    }

private:
    std::string path_;
};

inline void PutFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(StdPath(path).parent_path());
    std::ofstream out(StdPath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

inline std::string FileBytes(const std::string& path) {
    std::ifstream in(StdPath(path), std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The permission bits; on Windows the C library's reading of the
// read-only attribute.
inline unsigned ModeOf(const std::string& path) {
#ifdef _WIN32
    struct _stat64 st;
    if (::_wstat64(StdPath(path).c_str(), &st) != 0)
        throw std::runtime_error("cannot stat " + path);
#else
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot stat " + path);
#endif
    return st.st_mode & 07777;
}

// What ModeOf reads back from a file chmod gave `mode`: the mode itself,
// or on Windows read-only (0444) or not (0666) after its owner-write bit.
inline unsigned AsSet(unsigned mode) {
#ifdef _WIN32
    return mode & 0200 ? 0666u : 0444u;
#else
    return mode;
#endif
}

// Whether names differing only in case name different files here (not on
// Windows, nor under Wine).
inline constexpr bool kCaseSensitiveNames =
#ifdef _WIN32
    false;
#else
    true;
#endif

// Whether a test can take away this user's right to read a file: not as the
// superuser, who reads anything, nor on Windows, where the C library's
// chmod sets only the read-only attribute.
inline bool CanMakeUnreadable() {
#ifdef _WIN32
    return false;
#else
    return ::geteuid() != 0;
#endif
}

// Names in the directory, so a test can see that nothing was left behind.
inline std::vector<std::string> NamesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(StdPath(dir)))
        names.push_back(Utf8Path(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// Every file of the directory by name, with its bytes and mode.
struct FileState {
    std::string bytes;
    unsigned mode;
    bool operator==(const FileState&) const = default;
};
inline std::map<std::string, FileState> Snapshot(const std::string& dir) {
    std::map<std::string, FileState> files;
    for (const auto& entry : std::filesystem::directory_iterator(StdPath(dir))) {
        std::string p = Utf8Path(entry.path());
        files[Utf8Path(entry.path().filename())] = {FileBytes(p), ModeOf(p)};
    }
    return files;
}

} // namespace tk::test
