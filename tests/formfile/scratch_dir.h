/*
 * Gives a test its own directory under /tmp and reads or writes files there with the standard
 * library alone. ScratchDir creates the directory and deletes it with its contents when it goes
 * out of scope, so it must outlive any use of the paths it hands out. The free functions throw
 * when a file cannot be opened or examined. Snapshot combines the bytes and mode of the files into
 * a map, and comparing one taken before an operation with one taken after shows whatever was
 * added, removed or changed.
 */
#pragma once
// A fresh directory for one test, removed afterwards, and plain std I/O to
// set up and inspect files apart from the code under test.

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

namespace tk::test {

class ScratchDir {
public:
    ScratchDir() {
        // A writable array and not a pointer to a literal, because mkdtemp replaces the X
        // characters in place with the name it chose.
        char pattern[] = "/tmp/tk-formfile-XXXXXX";
        if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir() {
        // The overload with an error code is used so that a failed removal does not throw out of
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Two copies would own one directory, and the first to go would delete it under the other.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void PutFile(const std::string& path, const std::string& bytes) {
    // Binary mode writes the bytes as given, and an existing file is emptied first.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Keeps an unreadable file apart from an empty one, which gives an empty string.
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline unsigned ModeOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + path);
    // The mask drops the file-type bits and keeps the permission, set-id and sticky bits.
    return st.st_mode & 07777;
}

// Every file of the directory by name, with its bytes and mode.
struct FileState {
    std::string bytes;
    unsigned mode;
    bool operator==(const FileState&) const = default;
};
inline std::map<std::string, FileState> Snapshot(const std::string& dir) {
    std::map<std::string, FileState> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string p = entry.path().string();
        files[entry.path().filename().string()] = {FileBytes(p), ModeOf(p)};
    }
    return files;
}

} // namespace tk::test
