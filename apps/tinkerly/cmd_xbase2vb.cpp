// tinkerly xbase2vb [FILE]: converts xBase source to Basic, keeping the
// input's line ends; or many files in place.

#include "cli.h"

#include "editor/xbase/convert_xbase.h"
#include "text/report_error_text.h"
#include "text_files.h"

#include <ostream>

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

// Converts lines as they arrive and writes the result in pieces, so a large
// program never sits in memory. Each line the converter writes takes the
// end of the input line it came from; the closing lines, and those from a
// last line with no end, take the end most lines had (CR LF on a tie).
class StreamingConversion {
public:
    explicit StreamingConversion(Io& io) : io_(io), converter_(reporter_) {
        out_.reserve(2 * kPiece);
    }

    // `bytes` holds whole lines, each ended by LF.
    void Lines(std::string_view bytes) {
        std::size_t pos = 0;
        while (pos < bytes.size() && !ended_) {
            std::size_t lf = bytes.find('\n', pos);
            bool crlf = lf > pos && bytes[lf - 1] == '\r';
            ++(crlf ? crlfEnds_ : lfEnds_);
            Line(bytes.substr(pos, (crlf ? lf - 1 : lf) - pos), crlf);
            pos = lf + 1;
        }
    }

    // The text's last line, which has no line end.
    void Last(std::string_view line) {
        if (!ended_)
            Line(line, MajorityCrLf());
    }

    // Returns false when the conversion failed (`error` says why) or the
    // output could not be written (`written` false).
    bool Finish(std::string& error, bool& written) {
        if (!ended_)
            Write([&](std::string& out) { return converter_.Finish(out); }, MajorityCrLf());
        Flush();
        error = reporter_.messages;
        written = written_;
        return error.empty();
    }

private:
    static constexpr std::size_t kPiece = 1 << 16;

    bool MajorityCrLf() const { return lfEnds_ <= crlfEnds_; }

    void Line(std::string_view line, bool crlf) {
        Write([&](std::string& out) { return converter_.Line(line, out); }, crlf);
    }

    // The converter writes CR LF ends: straight into the output for a CR LF
    // line, else through `lines_` to change them to LF.
    template <typename Step> void Write(Step step, bool crlf) {
        if (crlf) {
            ended_ = !step(out_);
        } else {
            lines_.clear();
            ended_ = !step(lines_);
            std::string_view lines(lines_);
            std::size_t pos = 0;
            for (std::size_t at = lines.find("\r\n"); at != std::string_view::npos;
                 at = lines.find("\r\n", pos)) {
                out_.append(lines.substr(pos, at - pos));
                out_.push_back('\n');
                pos = at + 2;
            }
            out_.append(lines.substr(pos));
        }
        if (out_.size() >= kPiece)
            Flush();
    }

    void Flush() {
        written_ = written_ && WriteOut(io_, out_);
        out_.clear();
    }

    Io& io_;
    CollectingReporter reporter_;
    XBaseLineConverter converter_;
    std::string out_, lines_;
    bool ended_ = false; // a run-time error ended the conversion
    bool written_ = true;
    long lfEnds_ = 0, crlfEnds_ = 0;
};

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
    StreamingConversion conversion(io);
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
    std::string error;
    bool written = true;
    bool converted = conversion.Finish(error, written);
    io.out.flush();
    if (!converted)
        io.err << error << "\n";
    if (!written || !io.out)
        return Fail(io, "standard output", "write error");
    // The run-time error box: the conversion did not finish.
    return converted ? kNothingToReport : kError;
}

} // namespace tk::cli
