/*
 * Reads and writes the IDE's settings and its list of recent projects as keys in one section of
 * VB.INI, through the profile calls on the given FileSystem. Nothing is held between calls: a load
 * builds a fresh value and a save writes its keys one by one. Numbers are checked on the way in,
 * while a save writes them as given.
 */
#include "ide/ide_settings.h"

#include <algorithm>
#include <charconv>

#include "files/profile.h"
#include "platform/code_pages.h"

namespace tk::ide {

namespace {

constexpr const char* kSection = "Visual Basic";

int Number(FileSystem& files, const std::string& ini, const char* key, int fallback, int low,
           int high) {
    std::string text = GetPrivateProfileString(kSection, key, "", 32, ini, files);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number in range: "12" gives 12, while a missing key, "12pt", or
    // "99" for a font size gives the fallback.
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return fallback;
    return value;
}

} // namespace

std::vector<std::string> LoadRecentProjects(FileSystem& files, const std::string& vbIni) {
    std::vector<std::string> paths;
    for (std::size_t i = 1; i <= kRecentProjects; ++i) {
        std::string p = GetPrivateProfileString(kSection, "RecentFile" + std::to_string(i), "",
                                                1024, vbIni, files);
        // Gaps close up: with only RecentFile2 set, its path comes first in the result.
        if (!p.empty())
            paths.push_back(p);
    }
    return paths;
}

void SaveRecentProjects(FileSystem& files, const std::string& vbIni,
                        const std::vector<std::string>& paths) {
    for (std::size_t i = 1; i <= std::min(paths.size(), kRecentProjects); ++i)
        WritePrivateProfileString(kSection, "RecentFile" + std::to_string(i), paths[i - 1], vbIni,
                                  files);
}

IdeSettings LoadIdeSettings(FileSystem& files, const std::string& vbIni) {
    IdeSettings s;
    std::string font = GetPrivateProfileString(kSection, "FontName", "", 64, vbIni, files);
    if (!font.empty())
        s.fontName = font;
    s.fontSize = Number(files, vbIni, "FontSize", s.fontSize, 6, 48);
    s.tabWidth = Number(files, vbIni, "TabStop", s.tabWidth, 1, 16);
    // What is kept is the number of the page CodePageOf answers with, not the raw one from the
    // file.
    s.codePage = CodePageOf(Number(files, vbIni, "CodePage", s.codePage, 0, 65535)).number;
    return s;
}

void SaveIdeSettings(FileSystem& files, const std::string& vbIni, const IdeSettings& s) {
    WritePrivateProfileString(kSection, "FontName", s.fontName, vbIni, files);
    WritePrivateProfileString(kSection, "FontSize", std::to_string(s.fontSize), vbIni, files);
    WritePrivateProfileString(kSection, "TabStop", std::to_string(s.tabWidth), vbIni, files);
    WritePrivateProfileString(kSection, "CodePage", std::to_string(s.codePage), vbIni, files);
}

} // namespace tk::ide
