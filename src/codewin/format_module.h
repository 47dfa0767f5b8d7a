#pragma once
// The whole-file formatter: a module, class or form file's code part laid
// out by its block structure. Module level at column 0, each block one
// level in, Type and Enum members one level in, labels and compiler
// directives at column 0, continuation lines moved with their statement.
// Only leading and trailing blanks change; the header, Attribute lines and
// every line end stay byte for byte. Unlike Indent (which works on a
// selection and starts it one level in), this starts at module level.

#include <functional>
#include <memory>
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

// The code part formatted as it arrives, so a large one never sits in
// memory whole: the output goes to `sink` in pieces of bounded size.
// `keepAttributeLines` keeps an Attribute line a statement continues into
// as it stands too (the lines a statement starts with always are).
class CodeFormatter {
public:
    using Sink = std::function<void(std::string_view)>;
    CodeFormatter(const FormatOptions& options, Sink sink, bool keepAttributeLines = false);
    ~CodeFormatter();

    // Whole lines, each ended by LF; the bytes need last only the call.
    void Lines(std::string_view lines);
    // The rest of the code (its last line may have no end), then the
    // output still held.
    void Finish(std::string_view rest);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tk
