#pragma once
// What copy and delete would do beyond the names they are given, worked
// out from the forms before a run: controls left out because their
// container is not selected, names the target has already, and the code a
// control array's elements share.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formfile/merge_points.h"

namespace tk {

using NamePairs = std::vector<std::pair<std::string, std::string>>;

struct CopyPlan {
    NamePairs leftOut;                // a selected name and the container that holds it
    std::vector<std::string> clashes; // names the copy brings that the target has already
    NamePairs freeNames;              // each clash and the next name neither form has
};

// The copy engine takes only blocks placed directly on the form (by exact
// name) and, with `copyMenus`, every menu; names are compared with the
// target's without regard to case, as the IDE compares them. With `points`,
// the same look at the target finds where a merge into it goes, handing
// the target's unchanged start to `onUnchanged` as FindMergePoints does.
CopyPlan PlanCopy(std::string_view sourceBytes, std::string_view targetBytes,
                  const std::vector<std::string>& selected, bool copyMenus,
                  MergePoints* points = nullptr,
                  const std::function<void(std::size_t from, std::size_t to)>& onUnchanged = {});

// Renames, in copied blocks (CR LF lines), the controls their Begin lines
// name; in copied code, each word that is a renamed name or begins with it
// and "_" (cmdOK_Click), outside strings and comments.
void RenameInBlocks(std::string& blocks, const NamePairs& renames);
void RenameInCode(std::string& code, const NamePairs& renames);

// Takes, from copied lines (CR LF), the CRs a line holds just before its
// CR LF: what a source whose lines end in CR CR LF leaves on each.
void DropStrayCrs(std::string& lines);

struct SharedCode {
    std::string name;
    int elements = 0;
};

// The selected names that are control arrays of two or more elements on
// the form: their event procedures serve every element.
std::vector<SharedCode> SharedArrayCode(std::string_view formBytes,
                                        const std::vector<std::string>& selected);

} // namespace tk
