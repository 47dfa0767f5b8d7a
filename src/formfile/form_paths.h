#pragma once
// Names the form-file tools derive from a path. Both "\" and "/" end a
// directory name, so the same rules hold for the IDE's paths and POSIX ones.

#include <string>
#include <string_view>

namespace tk {

// The file's name up to its first "." (C:\VB\MAIN.FRM gives MAIN).
std::string NameUpToFirstDot(std::string_view path);

// Where a rewritten file is written before it replaces the original: the
// path up to and including the first "." of the file's own name, then
// "x_x" (C:\MY.DIR\MAIN.FRM gives C:\MY.DIR\MAIN.x_x). A name without "."
// gets ".x_x" appended; a name that already is the temporary name gets
// another ".x_x", so the temporary file is never the original itself.
std::string TempPathFor(std::string_view path);

// The form's companion (pictures) file: the path in upper case with the
// extension of the file's own name made "FRX" (C:\FRMS\MAIN.FRM gives
// C:\FRMS\MAIN.FRX). The result is meant for a case-insensitive lookup.
std::string CompanionPathFor(std::string_view formPath);

// Whether two paths name the same form as the IDE sees it: equal once
// trimmed and upper-cased.
bool SameFormPath(std::string_view a, std::string_view b);

} // namespace tk
