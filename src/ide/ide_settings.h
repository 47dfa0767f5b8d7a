#pragma once
// The IDE's own settings, kept in VB.INI's [Visual Basic] section as the
// old IDE kept its own: the code windows' font and tab width, and the code
// page a project's text is shown in.

#include <string>
#include <vector>

namespace tk {
class FileSystem;
}

namespace tk::ide {

struct IdeSettings {
    std::string fontName = "Courier New";
    int fontSize = 10;
    int tabWidth = 4;
    int codePage = 1252;
};

// The projects opened last, the latest first, at most four.
std::vector<std::string> LoadRecentProjects(FileSystem& files, const std::string& vbIni);
void SaveRecentProjects(FileSystem& files, const std::string& vbIni,
                        const std::vector<std::string>& paths);
inline constexpr std::size_t kRecentProjects = 4;

// Values missing or out of range read as the defaults.
IdeSettings LoadIdeSettings(FileSystem& files, const std::string& vbIni);
void SaveIdeSettings(FileSystem& files, const std::string& vbIni, const IdeSettings& s);

} // namespace tk::ide
