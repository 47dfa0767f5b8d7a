#pragma once
// Checks on a module's code: procedures closed before the next one begins,
// event procedures whose control is gone, lines too long for the editor.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/check.h"
#include "check/control_table.h"
#include "check/passed_pages.h"

namespace tk::check {

// `code` starts at line `firstLine` of `file`. `controls` holds the form's
// blocks; null for a module or class, whose procedures
// are not event procedures of controls. `afterDescription`: the code
// follows a form's description, so a control block in it was lost from
// there.
void CheckCode(std::string_view code, long firstLine, const std::string& file,
               const ControlTable* controls, std::vector<Finding>& out,
               bool afterDescription = false);

// CheckCode in two steps, so the code can be read before the form's blocks
// are all known: CheckCodeLines leaves the procedures that may be orphaned
// event procedures in `events` (when given), and ReportOrphans puts the
// findings for those whose control is gone among `out` where each was met.
struct EventProcedure {
    std::uint64_t nameAt; // the procedure's name in EventProcedures::names
    std::uint32_t size;   // its length
    std::uint32_t bar;    // where the control's name ends in it
    std::uint32_t hash;   // ControlTable::Hash of that name
    long line;
    std::size_t at; // the size of `out` when it was met
};
// The names are copied: the pages of the code may be gone by the lookup.
struct EventProcedures {
    std::vector<EventProcedure> list;
    std::string names;
};
// `pages`, when given, may let the code's pages go as they are read.
// `refusedLines`, when given, gets the lines holding a NUL or Ctrl+Z.
void CheckCodeLines(std::string_view code, long firstLine, const std::string& file,
                    std::vector<Finding>& out, bool afterDescription, EventProcedures* events,
                    PassedPages* pages = nullptr, std::vector<long>* refusedLines = nullptr);
void ReportOrphans(const ControlTable& controls, const EventProcedures& events,
                   const std::string& file, std::vector<Finding>& out);

} // namespace tk::check
