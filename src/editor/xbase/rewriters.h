#pragma once
// The converter's harder rewrites of one line: the contains operator,
// increment and decrement, compound assignment, names that clash with
// Basic keywords, and which comments are worth keeping.

#include "text/byte_kinds.h"

#include <string>
#include <string_view>

namespace tk {

struct ErrorReporter;

// The comment trimmed, or "" when, without its slashes and digits, fewer
// than 10 characters are left (dates, separator lines, one-word remarks).
std::string FilterComment(std::string_view comment);

// Each a $ b rewritten as InStr(1, b, a, 1) > 0. A "$" inside quotes stops
// the rewrite; an operand that would be left behind in the line makes the
// whole rewrite unsafe, and the line comes back as it was.
std::string ConvertContains(std::string_view line, ErrorReporter& reporter);

// x++ / ++x on their own become Inc x; inside an expression x++ becomes
// IncA(x) and ++x IncB(x); the same for -- with Dec, DecA and DecB.
std::string ConvertIncDec(std::string_view line);

// name += expression becomes name = name + expression when the expression
// holds only names, digits, brackets, blanks, "+" and "-".
std::string ConvertAddAssign(std::string_view line);
std::string ConvertSubAssign(std::string_view line);

// Names that clash with Basic keywords (count, left, string, ...) renamed;
// each hit renames the first occurrence in the line, in any case.
std::string RenameReserved(std::string_view line);
// The same without a copy when nothing is renamed: a view of `line`, or of
// `renamed`, which then holds the renamed line.
std::string_view RenameReserved(std::string_view line, std::string& renamed);
// False when a text of these kinds of byte can hold no reserved name.
bool MayHoldReserved(ByteKinds kinds);

} // namespace tk
