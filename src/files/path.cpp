/*
 * Splits, joins and matches paths purely as text, without asking the disk whether anything exists.
 * Both separators are accepted on input; ToSlashes and PathRoot return "/" only, while the other
 * functions copy the characters they keep as they were written. StemOf builds on FileNameOf, and
 * PathRoot on ToSlashes.
 */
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
        // A trailing separator leaves i equal to start at the end of the path, and no empty part
        // is added.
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

std::string PathRoot(std::string_view path) {
    std::string p = ToSlashes(path);
#ifdef _WIN32
    auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (p.rfind("//?/", 0) == 0 || p.rfind("//./", 0) == 0) {
        std::string rest = p.substr(4);
        if (rest.rfind("UNC/", 0) == 0) {
            // //?/UNC/server/share/
            std::size_t server = rest.find('/', 4);
            // Searching from 4 skips "UNC/". A missing server separator is carried on as npos, so
            // an incomplete path is kept whole and gets a closing "/".
            std::size_t share = server == std::string::npos ? server : rest.find('/', server + 1);
            return p.substr(0, 4) +
                   (share == std::string::npos ? rest + "/" : rest.substr(0, share + 1));
        }
        // The rest is an ordinary path once the four-character prefix is off: "//?/C:/x" recurses
        // on "C:/x" and gives "//?/C:/".
        return p.substr(0, 4) + PathRoot(rest);
    }
    // "C:x" has no slash after the colon, so its root is just "C:", relative to that drive's
    // current folder.
    if (p.size() >= 2 && isLetter(p[0]) && p[1] == ':')
        return p.size() >= 3 && p[2] == '/' ? p.substr(0, 3) : p.substr(0, 2);
    if (p.rfind("//", 0) == 0) {
        std::size_t server = p.find('/', 2);
        if (server == std::string::npos)
            return p + "/";
        std::size_t share = p.find('/', server + 1);
        return share == std::string::npos ? p + "/" : p.substr(0, share + 1);
    }
#endif
    if (!p.empty() && p[0] == '/')
        return "/";
    return {};
}

std::string DirectoryOf(std::string_view path) {
    std::size_t cut = path.find_last_of("/\\");
    if (cut == std::string_view::npos)
        return {};
    // The plain cut would give "" for "/x", which reads as a relative path.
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
    // The latest "*" and the place in the name where the text after it was last tried.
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
            // Lets the "*" take one more character and retries. For "A.B.FRM" and "*.frm", the
            // first "." matches but "B" fails against "f", so matching resumes at n = 2 with p =
            // 1.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which can match nothing, may remain.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string StemOf(std::string_view path) {
    std::string name = FileNameOf(path);
    std::size_t dot = name.rfind('.');
    // Folders are already gone, so a dot in one does not count: "a.b/README" gives "README".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace tk
