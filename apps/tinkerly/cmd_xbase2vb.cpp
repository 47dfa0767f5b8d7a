// tinkerly xbase2vb [FILE]: converts xBase source to Basic, keeping the
// input's line ends; or many files in place.

#include "cli.h"

#include "editor/xbase/convert_xbase.h"
#include "editor/xbase/stream_conversion.h"
#include "text/report_error_text.h"
#include "text_files.h"

#include <cstdlib>
#include <ostream>
#include <type_traits>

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

// The threads and the size of the pieces a large text is cut into come
// from the cores this process may use. Three settings, for testing and
// measuring the cut: TINKERLY_XBASE_THREADS (1 converts in one pass) and
// TINKERLY_XBASE_PIECE (bytes a piece, down to one line a piece) and
// TINKERLY_XBASE_WARM (lines run before a piece to guess its state); with
// TINKERLY_XBASE_COUNTS set, the pieces made and converted again are
// written to standard error at the end.
XBaseStreamOptions StreamOptions() {
    XBaseStreamOptions options;
    options.threads = UsableCores();
    auto number = [](const char* name, auto& value) {
        if (const char* text = std::getenv(name); text && *text)
            value = static_cast<std::remove_reference_t<decltype(value)>>(
                std::strtoull(text, nullptr, 10));
    };
    number("TINKERLY_XBASE_THREADS", options.threads);
    number("TINKERLY_XBASE_PIECE", options.pieceBytes);
    number("TINKERLY_XBASE_WARM", options.warmLines);
    return options;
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
        return RunOnFiles(io, batch, args, Convert);
    }
    if (args.size() > 1)
        return UsageError(io, "expected at most one FILE (or --in-place FILE...)");
    std::string path = args.empty() ? std::string() : args[0];
    // Standard output gets the whole text converted, as the editor does;
    // the partial result of a failed run is still written.
    CollectingReporter reporter;
    bool written = true;
    XBaseStreamConversion conversion(
        reporter, [&](std::string_view bytes) { written = written && WriteOut(io, bytes); },
        StreamOptions());
    std::string pending; // the start of a line not yet ended
    bool read = ReadBlocks(io, path, [&](std::string_view block) {
        std::size_t lastLf = block.rfind('\n');
        if (lastLf == std::string_view::npos) {
            pending.append(block);
            return;
        }
        if (!pending.empty()) {
            // The line that spans the blocks, then the block's own lines.
            std::size_t firstLf = block.find('\n');
            pending.append(block.substr(0, firstLf + 1));
            conversion.Lines(pending);
            pending.clear();
            block.remove_prefix(firstLf + 1);
            lastLf -= firstLf + 1;
        }
        conversion.Lines(block.substr(0, lastLf + 1));
        pending.assign(block.substr(lastLf + 1));
    });
    if (!read)
        return kError;
    if (!pending.empty())
        conversion.Last(pending);
    conversion.Finish();
    // A word the scanners could not take is reported without ending the run.
    bool converted = reporter.messages.empty();
    io.out.flush();
    if (!converted)
        io.err << reporter.messages << "\n";
    if (std::getenv("TINKERLY_XBASE_COUNTS")) {
        XBaseStreamCounts counts = conversion.Counts();
        io.err << "pieces " << counts.pieces << ", converted again " << counts.redone << "\n";
    }
    if (!written || !io.out)
        return Fail(io, "standard output", "write error");
    // The run-time error box: the conversion did not finish.
    return converted ? kNothingToReport : kError;
}

} // namespace tk::cli
