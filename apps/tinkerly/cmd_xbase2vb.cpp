// tinkerly xbase2vb [FILE]: converts xBase source to Basic, keeping the
// input's line ends; or many files in place.

#include "cli.h"

#include "editor/xbase/convert_xbase.h"
#include "platform/real_file_system.h"
#include "text/report_error_text.h"
#include "text_files.h"

#include <ostream>
#include <sstream>

namespace tk::cli {

namespace {

// Collects the text of the error box the add-in would show.
struct CollectingReporter : ErrorReporter {
    void Report(int number, const std::string& text, const std::string& procedure) override {
        if (!messages.empty())
            messages += "\n";
        messages += ReportErrorText(number, text, procedure);
    }
    std::string messages;
};

bool Convert(std::string_view crlf, std::string& out, std::vector<long>& origins,
             std::string& error) {
    CollectingReporter reporter;
    out = ConvertXBaseBlock(crlf, reporter, &origins);
    error = reporter.messages;
    return error.empty();
}

} // namespace

int RunXbase2vb(Io& io, Args args) {
    BatchOptions batch;
    if (std::string wrong = TakeBatchOptions(args, batch); !wrong.empty())
        return UsageError(io, wrong);
    if (std::string option = UnknownOption(args); !option.empty())
        return UsageError(io, "unknown option '" + option + "'");
    if (batch.any()) {
        if (args.empty())
            return UsageError(io, "--in-place and --check need at least one FILE");
        RealFileSystem fs;
        return RunOnFiles(io, fs, batch, args, Convert);
    }
    if (args.size() > 1)
        return UsageError(io, "expected at most one FILE (or --in-place FILE...)");
    std::string path = args.empty() ? std::string() : args[0];
    std::string bytes;
    if (!ReadInput(io, path, bytes))
        return 1;
    std::string result, error;
    // Standard output gets the whole text converted, as the editor does.
    bool converted = TransformFile({}, bytes, Convert, result, error);
    // The partial result of a failed run is still written.
    io.out << result;
    io.out.flush();
    if (!converted)
        io.err << error << "\n";
    if (!io.out) {
        io.err << "tinkerly: write error on standard output\n";
        return 1;
    }
    return converted ? 0 : 1;
}

} // namespace tk::cli
