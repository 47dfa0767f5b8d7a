#pragma once
// The line rules of the code search: which lines name a procedure, what its
// title is, and the three kinds of match.

#include <string_view>

namespace tk {

enum class MatchKind { AllInstances, Definitions, Assignments };

// A line (as read, without its line end) that starts a procedure: after its
// leading blanks it begins "Sub " or "Function ", or begins "Private " or
// "Static " and holds "Function" or "Sub" anywhere in any case.
bool IsProcedureHeader(std::string_view line);

// The line cut before its first "(".
std::string_view ProcedureTitle(std::string_view line);

// The procedure's name in a title: its last word ("CenterOnScreen" from
// "Private Sub CenterOnScreen").
std::string_view ProcedureNameOf(std::string_view title);

// Whether a line that holds the search text (in any case) matches for the
// kind: every such line for All Instances; the word tests otherwise.
bool PassesKindTest(std::string_view line, std::string_view searchText, MatchKind kind);

// The whole test: the line holds the search text and passes the kind test.
bool LineMatches(std::string_view line, std::string_view searchText, MatchKind kind);

} // namespace tk
