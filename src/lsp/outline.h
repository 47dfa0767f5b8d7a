#pragma once
// The shape of one source file: where its form description ends, the
// controls of the description with their Begin and End lines, and the
// procedures of its code with their headers and ends. Lines count from 0,
// as the protocol does.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/text_document.h"

namespace tk::lsp {

struct ProcedureInfo {
    std::string name;
    std::string keyword; // "Sub", "Function", "Property Get", "Property Let", "Property Set"
    bool isPrivate = false;
    long header = 0;            // the header's line
    long end = 0;               // the End line; the last line before the next header when missing
    std::size_t nameColumn = 0; // byte offset of the name in the header line
};

struct ControlInfo {
    std::string className; // "VB.CommandButton"
    std::string name;
    std::optional<int> index; // an element of a control array
    long begin = 0, end = 0;  // the Begin and End lines
    std::size_t nameColumn = 0;
    int parent = -1; // index in controls; -1 for the form itself
};

struct Outline {
    bool isForm = false;
    long codeStart = 0; // the first line after the description (0 for a module)
    // The VB_Name attribute's value, else the form's name; "" when neither.
    std::string moduleName;
    std::vector<ControlInfo> controls; // in file order, the form first
    std::vector<ProcedureInfo> procedures;

    // The procedure holding the line, or null (declarations, description).
    const ProcedureInfo* ProcedureAt(long line) const;
    // Controls (all elements of an array) named `name`, any case.
    std::vector<const ControlInfo*> ControlsNamed(std::string_view name) const;
};

// `isForm`: the file has a description (a .frm or .ctl).
Outline BuildOutline(const TextDocument& doc, bool isForm);

// A header line's procedure (its name, keyword and privacy); false for any
// other line. `line` is as read, without its line end.
bool ParseProcedureHeader(std::string_view line, ProcedureInfo& info);
// "End Sub", "End Function", "End Property" (leading blanks allowed).
bool IsProcedureEndLine(std::string_view line);

} // namespace tk::lsp
