#pragma once
// The whole-file formatter: a module, class or form file's code part laid
// out by its block structure. Module level at column 0, each block one
// level in, Type and Enum members one level in, labels and compiler
// directives at column 0, continuation lines moved with their statement.
// Only leading and trailing blanks change; the header, Attribute lines and
// every line end stay byte for byte. Unlike Indent (which works on a
// selection and starts it one level in), this starts at module level.

#include <string>
#include <string_view>

namespace tk {

struct FormatOptions {
    int width = 4;
};

// A whole file's bytes (any module kind) formatted. A file whose header
// does not end (a description block left open) comes back as it was.
std::string FormatModule(std::string_view fileBytes, const FormatOptions& options);

// The code part alone, each line's own end kept: CR LF, LF, or none on the
// last line.
std::string FormatCode(std::string_view code, const FormatOptions& options);

} // namespace tk
