#pragma once
// The settings file: one line of fixed-position characters. Character 1 is
// the indent width, 2 the toolbar state (E, S or N), 3-7 and 8-12 the
// toolbar's left and top edges in twips; the rest is carried over.

#include <functional>
#include <string>

namespace tk {

class AddIn;
class FileSystem;

inline constexpr const char* kDefaultSettingsLine = "3E0630000360";

struct SettingsValues {
    int indentWidth = 3;
    std::string toolbarState = "E";
    int toolbarLeft = 6300;
    int toolbarTop = 360;
};

// Parses a settings line; a line shorter than twelve characters gives the
// values of the default line.
SettingsValues ParseSettingsLine(const std::string& line);

// The first line of the file; raises when the file cannot be read.
std::string ReadSettingsLine(FileSystem& files, const std::string& path);
void WriteSettingsLine(FileSystem& files, const std::string& path, const std::string& line);
// Rewrites the line as `change` makes it from the line there now, the file
// locked from the read to the rename, so two add-ins saving at once lose
// neither's change. A file that cannot be read raises, or with
// `oldOptional` gives "" as the old line.
void UpdateSettingsLine(FileSystem& files, const std::string& path,
                        const std::function<std::string(const std::string&)>& change,
                        bool oldOptional = false);

// The line the toolbar writes when it unloads. Positions outside 0..99999
// are clamped so the line keeps its twelve-character layout.
std::string ToolbarSettingsLine(const std::string& oldLine, int indentWidth, bool extended,
                                int left, int top);
// The line with character 2 set to "N".
std::string HiddenToolbarSettingsLine(const std::string& oldLine);

// The line with character 1 set to the indent width (1 to 9).
std::string IndentSettingsLine(const std::string& oldLine, int indentWidth);
// The indent width the user set in the IDE's options: kept, and written to
// the settings file at once. "" when taken, else why it was refused.
std::string SetIndentWidth(AddIn& addin, const std::string& value);

// Reads the settings file into the add-in's settings (connect time).
void LoadSettings(AddIn& addin);

} // namespace tk
