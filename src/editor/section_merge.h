#pragma once
// Writing one edited section back into its module file, as bytes: the old
// text before the section, the new text, the old text after it. Lines
// copied from the old file keep their own ends; the new text's lines get
// the ends of the old section's lines in the same places (the section's
// first end for lines past its last), so an unchanged section saves byte
// for byte as it was.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tk {

struct SectionMerge {
    std::string bytes;
    bool procedureFound = true; // false: no header named it, the text went to the end
};

enum class SectionKind { Declarations, Procedure };
// A form file's declarations follow its description, which stays first.
enum class ModuleFileKind { Form, Other };
// A form file is one whose path holds ".FRM" (any case), as the editor tells.
ModuleFileKind ModuleFileKindOf(std::string_view path);

// `text` is the editor's text (CR LF lines). For the declarations of a form
// file, the form description stays first. A procedure replaces the first
// header that names the same procedure (HeaderProcedureNameAt of the text's
// first line, any case) through its End Sub / End Function or up to the next
// header; when none does, the text is appended. With `at`, the procedure
// replaced is the one whose header starts at that byte (from 0), whatever
// the text's header names.
SectionMerge MergeSection(std::string_view module, std::string_view text, SectionKind section,
                          ModuleFileKind file, std::optional<std::size_t> at = std::nullopt);

// The same as a plan, so the result can be written out without being held:
// the module's bytes [start, end) give way to `text`.
struct SectionMergePlan {
    std::size_t start = 0, end = 0;
    std::string text; // the new text with its line ends
    bool procedureFound = true;
};
SectionMergePlan PlanSectionMerge(std::string_view module, std::string_view text,
                                  SectionKind section, ModuleFileKind file,
                                  std::optional<std::size_t> at = std::nullopt);

// The line end the file's first ended line uses ("\r\n", "\n" or "\r");
// "\r\n" when no line has one.
std::string LineEndOf(std::string_view bytes);

// The text's lines (ended by CR LF, LF or CR) each followed by `eol`; with
// `finalEnd` false the last one is left without. A text that already ends
// with a line end gets no further one.
std::string WithLineEnds(std::string_view text, std::string_view eol, bool finalEnd = true);

// The backup of a module: the path with its file name cut at the name's
// first "." and `extension` added ("C:\MY.DIR\MAIN.BAS" gives
// "C:\MY.DIR\MAIN.BAK"); a name without "." gets the extension appended.
std::string BackupPathFor(std::string_view path, std::string_view extension);

} // namespace tk
