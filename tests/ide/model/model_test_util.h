#pragma once
// Helpers shared by the file-model tests.

#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

namespace tk::ide::test {

// A fixture written with "\n" line ends, given the line end under test.
inline std::string WithEnds(std::string_view text, std::string_view eol) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += eol;
        else
            out += c;
    }
    return out;
}

// A fresh directory under the system's temporary directory, removed again.
class TempDir {
public:
    explicit TempDir(std::string_view tag) {
        path_ = std::filesystem::temp_directory_path() /
                ("idemodel-" + std::string(tag) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path() const { return path_.generic_string(); }
    std::string Write(const std::string& relative, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

} // namespace tk::ide::test
