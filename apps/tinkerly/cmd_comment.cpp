// tinkerly comment | uncomment | indent: the code-window text commands on a
// file or standard input, printing the text the add-in would paste with the
// input's own line ends; or on many files in place.

#include "cli.h"

#include "codewin/indenter.h"
#include "codewin/text_commands.h"
#include "text/crlf_scan.h"
#include "text/line_ends.h"
#include "text_files.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "text/strings.h"

namespace tk::cli {

namespace {

enum class TextCommand { Comment, Uncomment, Indent };

constexpr int kDefaultIndentWidth = 3;
constexpr std::size_t kBlockSize = 1 << 18; // the output is written in pieces of this size

std::string Transform(TextCommand command, std::string_view text, int width) {
    switch (command) {
    case TextCommand::Comment:
        return CommentText(text);
    case TextCommand::Uncomment:
        return UncommentText(text);
    case TextCommand::Indent:
        return IndentText(text, width);
    }
    return {};
}

bool Write(Io& io, const std::string& bytes) {
    return WriteOut(io, bytes);
}

// Indent carries its levels from line to line, so lines are indented as
// they arrive and written out in bounded pieces: a deep nest can make the
// output far longer than the input. Each line keeps the end it came with;
// the end Indent gives a last line that had none is the one most lines so
// far ended with (CR LF on a tie).
class IndentWriter {
public:
    IndentWriter(Io& io, int width) : io_(io), indenter_(width) { out_.reserve(2 * kBlockSize); }

    // `bytes` holds whole lines, each ended by LF.
    void Lines(std::string_view bytes) {
        // One search of the piece instead of one in each line.
        indenter_.TabsPossible(bytes.find('\t') != std::string_view::npos);
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            std::size_t lf = bytes.find('\n', pos);
            bool crlf = lf > pos && bytes[lf - 1] == '\r';
            std::size_t end = crlf ? lf - 1 : lf;
            ++(crlf ? crlfEnds_ : lfEnds_);
            Line(bytes.substr(pos, end - pos), crlf ? "\r\n" : "\n");
            pos = lf + 1;
        }
    }

    // The text's last line, which has no line end.
    void Last(std::string_view line) {
        indenter_.TabsPossible(true);
        Line(line, lfEnds_ > crlfEnds_ ? "\n" : "\r\n");
    }

    bool Finish() {
        Flush();
        return written_;
    }

private:
    void Line(std::string_view raw, std::string_view end) {
        Indenter::Line line = indenter_.Next(raw);
        for (std::int64_t left = line.indent; left > 0;) {
            std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(left, kBlockSize));
            out_.append(n, ' ');
            left -= static_cast<std::int64_t>(n);
            if (out_.size() >= kBlockSize)
                Flush();
        }
        out_.append(line.text);
        out_.append(end);
        if (out_.size() >= kBlockSize)
            Flush();
    }

    void Flush() {
        written_ = written_ && Write(io_, out_);
        out_.clear();
    }

    Io& io_;
    Indenter indenter_;
    std::string out_;
    bool written_ = true;
    long lfEnds_ = 0, crlfEnds_ = 0;
};

int RunTextCommand(Io& io, Args args, TextCommand command) {
    int width = kDefaultIndentWidth;
    if (command == TextCommand::Indent) {
        std::string value;
        if (TakeOption(args, "--width", value)) {
            if (value.size() != 1 || value[0] < '0' || value[0] > '9')
                return UsageError(io, "--width must be one digit 0 to 9, not '" + value + "'");
            width = value[0] - '0';
        } else if (TakeFlag(args, "--width")) {
            return UsageError(io, "--width needs a value");
        }
    }
    BatchOptions batch;
    if (std::string wrong = TakeBatchOptions(args, batch); !wrong.empty())
        return UsageError(io, wrong);
    if (std::string unknown = UnknownOption(args); !unknown.empty())
        return UsageError(io, "unknown option '" + unknown + "'");
    CrLfTransform transform = [command, width](std::string_view crlf, std::string& out,
                                               std::vector<long>&, std::string&) {
        out = Transform(command, crlf, width);
        return true;
    };
    if (batch.any()) {
        if (args.empty())
            return UsageError(io, "--in-place and --check need at least one FILE");
        return RunOnFiles(io, batch, args, transform);
    }
    if (args.size() > 1)
        return UsageError(io, "expected at most one FILE (or --in-place FILE...)");
    const std::string path = args.empty() ? std::string() : args[0];

    // Whole lines are transformed as they arrive, so a large file never
    // sits in memory; each piece gets the line ends it came with.
    auto Run = [&](std::string_view raw) {
        // Lines that end in CR LF already need no converting either way.
        if (EndsAreCrLf(raw))
            return Transform(command, raw, width);
        return RestoreLineEnds(raw, Transform(command, ToCrLfLines(raw), width));
    };
    std::optional<IndentWriter> indent;
    if (command == TextCommand::Indent)
        indent.emplace(io, width);
    std::string pending; // bytes not yet transformed
    bool any = false;
    bool written = true;
    auto lines = [&](std::string_view raw) {
        if (indent)
            indent->Lines(raw);
        else
            written = written && Write(io, Run(raw));
    };
    bool read = ReadBlocks(io, path, [&](std::string_view block) {
        any = true;
        // Only the new block can hold a new line end; a long line is not
        // searched again for each block it spans.
        std::size_t inBlock = block.rfind('\n');
        if (inBlock == std::string_view::npos) {
            pending.append(block);
            return;
        }
        if (pending.empty()) {
            // Whole lines are used where the block holds them.
            lines(block.substr(0, inBlock + 1));
        } else {
            pending.append(block.substr(0, inBlock + 1));
            lines(pending);
            pending.clear();
        }
        pending.append(block.substr(inBlock + 1));
    });
    if (!read)
        return kError;
    if (!any) {
        if (command != TextCommand::Comment)
            return 0;
        io.err << "No text selected.\n";
        return 1;
    }
    if (indent) {
        if (!pending.empty())
            indent->Last(pending);
        written = indent->Finish();
    } else if (!pending.empty()) {
        written = written && Write(io, Run(pending));
    }
    io.out.flush();
    if (!written || !io.out)
        return Fail(io, "standard output", "write error");
    return 0;
}

} // namespace

int RunComment(Io& io, Args args) {
    return RunTextCommand(io, std::move(args), TextCommand::Comment);
}

int RunUncomment(Io& io, Args args) {
    return RunTextCommand(io, std::move(args), TextCommand::Uncomment);
}

int RunIndent(Io& io, Args args) {
    return RunTextCommand(io, std::move(args), TextCommand::Indent);
}

} // namespace tk::cli
