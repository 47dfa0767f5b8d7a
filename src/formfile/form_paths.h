#pragma once
// Names the form-file tools derive from a path. Both "\" and "/" end a
// directory name, so the same rules hold for the IDE's paths and POSIX ones.

#include <string>
#include <string_view>

namespace tk {

// The file's name up to its first "." (C:\VB\MAIN.FRM gives MAIN).
std::string NameUpToFirstDot(std::string_view path);

// The form's companion (pictures) file: the path with only the extension
// of the file's own name changed, to "FRX" after an upper-case extension
// and "frx" otherwise (C:\FRMS\MAIN.FRM gives C:\FRMS\MAIN.FRX, forms/a.frm
// gives forms/a.frx). Folders stay as given; the name is meant to be looked
// up without regard to case in that folder (see FindNameNoCase).
std::string CompanionPathFor(std::string_view formPath);

// Whether two paths name the same form as the IDE sees it: equal once
// trimmed and upper-cased.
bool SameFormPath(std::string_view a, std::string_view b);

} // namespace tk
