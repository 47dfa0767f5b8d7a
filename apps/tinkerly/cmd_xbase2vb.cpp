// tinkerly xbase2vb [FILE]: converts xBase source to Basic.

#include "cli.h"

#include "editor/xbase/convert_xbase.h"
#include "text/line_ends.h"
#include "text/report_error_text.h"

#include <ostream>

namespace tk::cli {

namespace {

// Prints the text of the error box the add-in would show.
struct PrintingReporter : ErrorReporter {
    explicit PrintingReporter(std::ostream& err) : err(err) {}
    void Report(int number, const std::string& text, const std::string& procedure) override {
        err << ReportErrorText(number, text, procedure) << "\n";
        reported = true;
    }
    std::ostream& err;
    bool reported = false;
};

} // namespace

int RunXbase2vb(Io& io, Args args) {
    if (std::string option = UnknownOption(args); !option.empty())
        return UsageError(io, "xbase2vb: unknown option '" + option + "'");
    if (args.size() > 1)
        return UsageError(io, "xbase2vb: at most one FILE");
    std::string path = args.empty() ? std::string() : args[0];
    std::string bytes;
    if (!ReadInput(io, path, bytes))
        return 1;
    PrintingReporter reporter(io.err);
    // The partial result of a failed run is still written.
    io.out << ConvertXBaseBlock(ToCrLfLines(bytes), reporter);
    return reporter.reported ? 1 : 0;
}

} // namespace tk::cli
