#pragma once
// Path text helpers. Paths read from project files use "\" between
// components; on this file system both "\" and "/" separate them.

#include <string>
#include <string_view>
#include <vector>

namespace tk {

// Every "\" turned into "/".
std::string ToSlashes(std::string_view path);

// The components between separators; empty ones (from "//" or a leading
// or trailing separator) are dropped.
std::vector<std::string> PathComponents(std::string_view path);

// "a/b" joined with "c" gives "a/b/c"; an empty directory gives "c".
std::string JoinPath(std::string_view directory, std::string_view name);

// The root a path starts from, in "/" form: "/", or "" for a relative
// path; on Windows also "C:/", "C:", "//server/share/" and "//?/C:/".
std::string PathRoot(std::string_view path);

// The part before the last separator ("" when there is none, "/" for a
// file in the root); the part after it.
std::string DirectoryOf(std::string_view path);
std::string FileNameOf(std::string_view path);

// The file's name without its extension, cut at its last "."
// ("C:\VB\MAIN.OLD.FRM" gives "MAIN.OLD"); a name whose only "." comes
// first (".profile") is kept whole.
std::string StemOf(std::string_view path);

// Basic file pattern: "*" matches any run of characters, "?" any one;
// letters match without regard to case. "*.*" and "" match every name.
bool MatchesPattern(std::string_view name, std::string_view pattern);

} // namespace tk
