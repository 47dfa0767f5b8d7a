#include "files/path.h"

#include "text/strings.h"

namespace tk {

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

} // namespace

std::string ToSlashes(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

std::vector<std::string> PathComponents(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && IsSeparator(path[i]))
            ++i;
        std::size_t start = i;
        while (i < path.size() && !IsSeparator(path[i]))
            ++i;
        if (i > start)
            parts.emplace_back(path.substr(start, i - start));
    }
    return parts;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
    if (directory.empty())
        return std::string(name);
    std::string out(directory);
    if (!IsSeparator(out.back()))
        out.push_back('/');
    out.append(name);
    return out;
}

std::string DirectoryOf(std::string_view path) {
    std::size_t cut = path.find_last_of("/\\");
    if (cut == std::string_view::npos)
        return {};
    if (cut == 0)
        return "/";
#ifdef _WIN32
    // "C:/x" is in the root of C:, not in C:'s current folder.
    if (cut == 2 && path[1] == ':')
        return std::string(path.substr(0, 3));
#endif
    return std::string(path.substr(0, cut));
}

std::string FileNameOf(std::string_view path) {
    std::size_t cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    if (pattern.empty() || pattern == "*.*")
        return true;
    // Iterative glob with one backtrack point: linear in practice and
    // never exponential, whatever the pattern.
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || UpperChar(pattern[p]) == UpperChar(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string StemOf(std::string_view path) {
    std::string name = FileNameOf(path);
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace tk
