// tinkerly format: the whole-file formatter on module files, printing one
// file (or standard input) formatted, or over many files and projects in
// place or as a check.

#include "cli.h"

#include "codewin/format_module.h"
#include "text/code_part.h"
#include "text/strings.h"
#include "text_files.h"

#include <ostream>
#include <string>

namespace tk::cli {

namespace {

constexpr int kMaxWidth = 16;

bool ParseWidth(const std::string& value, int& width) {
    if (value.empty() || value.size() > 2)
        return false;
    int n = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    if (n > kMaxWidth)
        return false;
    width = n;
    return true;
}

} // namespace

int RunFormat(Io& io, Args args) {
    FormatOptions options;
    std::string value;
    if (TakeOption(args, "--width", value)) {
        if (!ParseWidth(value, options.width))
            return UsageError(io, "--width must be a number 0 to 16, not '" + value + "'");
    } else if (TakeFlag(args, "--width")) {
        return UsageError(io, "--width needs a value");
    }
    BatchOptions batch;
    if (std::string wrong = TakeBatchOptions(args, batch); !wrong.empty())
        return UsageError(io, wrong);
    if (std::string unknown = UnknownOption(args); !unknown.empty())
        return UsageError(io, "unknown option '" + unknown + "'");
    CrLfTransform transform = [options](std::string_view crlf, std::string& out, std::vector<long>&,
                                        std::string&) {
        out = FormatCode(crlf, options);
        return true;
    };
    if (batch.any()) {
        if (args.empty())
            return UsageError(io, "--in-place and --check need at least one FILE");
        return RunOnFiles(io, batch, args, transform);
    }
    if (args.size() > 1)
        return UsageError(io, "expected one FILE to print (or --in-place / --check FILE...)");
    const std::string path = args.empty() ? std::string() : args[0];
    if (HeaderKindOf(path) == HeaderKind::None && path.size() > 4 &&
        (EqualsNoCase(path.substr(path.size() - 4), ".vbp") ||
         EqualsNoCase(path.substr(path.size() - 4), ".mak")))
        return UsageError(io, "a project is formatted with --in-place or --check");
    FileBytes bytes;
    if (!ReadInput(io, path, bytes))
        return kError;
    std::string result, error;
    if (path.empty() || path == "-") {
        // Standard input has no name to tell its kind: its header is found
        // from its content.
        result = FormatModule(bytes.view(), options);
    } else if (!TransformFile(path, bytes.view(), transform, result, error)) {
        return Fail(io, path, error);
    }
    if (!WriteOut(io, result) || !io.out.flush())
        return Fail(io, "standard output", "write error");
    return kNothingToReport;
}

} // namespace tk::cli
