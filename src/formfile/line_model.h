#pragma once
// The plain textual tests by which the form-file tools recognise a line.
// They are deliberately this simple: what they match decides what is
// copied or deleted, so no stronger parsing is done.

#include <optional>
#include <string>
#include <string_view>

namespace tk {

// Trimmed line begins "Begin " (with the blank, so "BeginProperty" is not).
bool IsBlockStart(std::string_view line);
// Trimmed line begins "End" but not "EndProperty": a property group's end
// closes no block, just as its "BeginProperty" opens none.
bool IsBlockEnd(std::string_view line);
// Whether the line can be a block's start or end at all, told by its first
// non-blank character alone: most lines of a description are properties.
inline bool MayBeBlockLine(std::string_view line) {
    std::size_t first = 0;
    while (first < line.size() && line[first] == ' ')
        ++first;
    return first < line.size() && (line[first] == 'B' || line[first] == 'E');
}
// Trimmed line begins "Begin VB.Menu".
bool IsMenuBlockStart(std::string_view line);
// Line contains "Begin VB.Form" anywhere.
bool IsFormBlockStart(std::string_view line);
// Line contains ".FRX:" (upper case only).
bool IsCompanionReference(std::string_view line);
// Line contains "Attribute VB_Name".
bool IsModuleNameLine(std::string_view line);
// Trimmed line begins "End Sub" or "End Function".
bool IsProcedureEnd(std::string_view line);

// The name a block's start line gives: its third word, words taken as
// TakePlainWord takes them, the first with letters and digits alone, the
// class with "._", the name with `nameExtra`. Made for the many Begin lines
// of a large form: one look along the line.
std::string_view BlockName(std::string_view line, std::string_view nameExtra = "._");

// The procedure name when the trimmed line starts with one of the ten
// header prefixes, else nothing. "Private Static Sub" is not a header.
std::optional<std::string> ProcedureName(std::string_view line);
// The same, a view into `line`.
std::optional<std::string_view> ProcedureNameIn(std::string_view line);

} // namespace tk
