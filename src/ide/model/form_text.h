#pragma once
// The lines of one form file and the facts about it that every part of the
// form model needs when it rewrites a line. Owned by FormFile; the property
// bags keep a pointer to it and iterators into its lines.

#include <optional>
#include <string>

#include "ide/model/text_lines.h"

namespace tk::ide {

struct FormText {
    LineList lines;
    std::string eol = "\r\n"; // the line end of changed and added lines
    int majorVersion = 0;     // from the VERSION line; 0 when absent
    bool vb3 = false;         // VERSION 2/3 file, or blocks without library prefix
    bool changed = false;
    // Counts the renames of blocks, so a lookup by name knows when the
    // names it indexed are stale.
    unsigned long renames = 0;
    // The code section's "Attribute VB_Name" line, renamed with the form.
    std::optional<LineList::iterator> vbNameLine;
};

} // namespace tk::ide
