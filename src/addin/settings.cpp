/*
 * Keeps the settings as one line of text with fixed columns: an indent digit, a toolbar state
 * letter, then five digits each for left and top. Loading parses the first line into
 * addin.settings. Changes go the other way: string functions build a new line from the old one,
 * and UpdateSettingsLine reads, changes and commits it.
 */
#include "addin/settings.h"

#include <algorithm>
#include <cstdio>

#include "addin/addin.h"
#include "files/file_system.h"
#include "files/replace_session.h"
#include "platform/runtime.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk {

namespace {

// Basic's Val on a digit field: leading blanks skipped, digits read.
int FieldValue(const std::string& s) {
    std::size_t i = s.find_first_not_of(' ');
    int v = 0;
    for (; i != std::string::npos && i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        v = v * 10 + (s[i] - '0');
    return v;
}

// Clamping keeps the field five characters wide, so the fields after it stay in their columns: -15
// gives "00000" and 340 gives "00340".
std::string FiveDigits(int v) {
    v = std::clamp(v, 0, 99999);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%05d", v);
    return buf;
}

} // namespace

// "4E0012000340" gives indent 4, state E, left 120 and top 340; a line under 12 characters is
// dropped whole for the default.
SettingsValues ParseSettingsLine(const std::string& raw) {
    std::string line = raw.size() >= 12 ? raw : std::string(kDefaultSettingsLine);
    SettingsValues v;
    v.indentWidth = FieldValue(line.substr(0, 1));
    v.toolbarState = line.substr(1, 1);
    v.toolbarLeft = FieldValue(line.substr(2, 5));
    v.toolbarTop = FieldValue(line.substr(7, 5));
    return v;
}

namespace {

std::string FirstLine(const std::string& bytes) {
    std::size_t end = bytes.find_first_of("\r\n");
    return end == std::string::npos ? bytes : bytes.substr(0, end);
}

} // namespace

std::string ReadSettingsLine(FileSystem& files, const std::string& path) {
    return FirstLine(files.ReadAll(path));
}

void UpdateSettingsLine(FileSystem& files, const std::string& path,
                        const std::function<std::string(const std::string&)>& change,
                        bool oldOptional) {
    ReplaceSession session(files, path);
    std::string line;
    // When the old line is optional, a failed read leaves it empty, and `change` must cope with
    // that.
    if (oldOptional)
        ResumeNext([&] { line = FirstLine(session.Read()); });
    else
        line = FirstLine(session.Read());
    session.Commit(change(line) + "\r\n");
}

// Replaced safely: a failed write must not leave an empty settings file.
void WriteSettingsLine(FileSystem& files, const std::string& path, const std::string& line) {
    files.ReplaceFile(path, line + "\r\n");
}

std::string ToolbarSettingsLine(const std::string& oldLine, int indentWidth, bool extended,
                                int left, int top) {
    std::string line = std::to_string(std::clamp(indentWidth, 0, 9));
    line += extended ? "E" : "S";
    line += FiveDigits(left);
    line += FiveDigits(top);
    // Whatever follows the twelve fixed columns is carried over untouched.
    if (oldLine.size() > 12)
        line += oldLine.substr(12);
    return line;
}

std::string HiddenToolbarSettingsLine(const std::string& oldLine) {
    std::string line = oldLine.size() >= 2 ? oldLine : std::string(kDefaultSettingsLine);
    // Only the state letter changes, so the indent and position outlast hiding.
    line[1] = 'N';
    return line;
}

std::string IndentSettingsLine(const std::string& oldLine, int indentWidth) {
    std::string line = oldLine.size() >= 12 ? oldLine : std::string(kDefaultSettingsLine);
    line[0] = static_cast<char>('0' + std::clamp(indentWidth, 1, 9));
    return line;
}

std::string SetIndentWidth(AddIn& addin, const std::string& value) {
    std::string t = Trim(value);
    if (t.size() != 1 || t[0] < '1' || t[0] > '9')
        return "The indent width is a number from 1 to 9.";
    try {
        UpdateSettingsLine(
            addin.runtime.files(), addin.settingsPath(),
            [&](const std::string& line) { return IndentSettingsLine(line, t[0] - '0'); }, true);
    } catch (const BasicError& e) {
        return "The settings file " + addin.settingsPath() +
               " could not be written: " + e.description();
    }
    // Reached only after the commit, so a failed write leaves the width in memory as it was.
    addin.settings.indentWidth = t[0] - '0';
    return {};
}

void LoadSettings(AddIn& addin) {
    std::string line;
    // A failed read leaves the line empty, which the parser turns into the defaults.
    ResumeNext([&] { line = ReadSettingsLine(addin.runtime.files(), addin.settingsPath()); });
    addin.settings = ParseSettingsLine(line);
}

} // namespace tk
