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
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/strings.h"

namespace tk::cli {

namespace {

enum class TextCommand { Comment, Uncomment, Indent };

constexpr int kDefaultIndentWidth = 3;
constexpr std::size_t kBlockSize = 1 << 18; // the output is written in pieces of this size

std::string Transform(TextCommand command, std::string_view text, int width,
                      std::string_view lineEnd = "\r\n") {
    switch (command) {
    case TextCommand::Comment:
        return CommentText(text, lineEnd);
    case TextCommand::Uncomment:
        return UncommentText(text, lineEnd);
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
    IndentWriter(Io& io, int width)
        : io_(io), indenter_(width), out_(std::make_unique_for_overwrite<char[]>(kRoom)) {}

    // `bytes` holds whole lines, each ended by LF.
    void Lines(std::string_view bytes) {
        const char* p = bytes.data();
        // The line being read starts at `start`; `marked` tells whether the
        // part of it in earlier blocks held a tab or a colon.
        std::size_t start = 0;
        bool marked = false;
        // The line feeds, tabs and colons are found 64 bytes at a time, so a
        // line costs neither a search for its end nor one for a label's
        // colon. Either mark lets the indenter look for both.
        std::size_t base = 0;
        for (; base + 64 <= bytes.size(); base += 64) {
            const std::uint64_t lf = BytesIn64(p + base, '\n');
            const std::uint64_t marks = BytesIn64(p + base, '\t', ':');
            // The bits of this block from the start of the line being read.
            std::uint64_t from = ~std::uint64_t{0};
            for (std::uint64_t ends = lf; ends != 0; ends &= ends - 1) {
                const unsigned at = static_cast<unsigned>(__builtin_ctzll(ends));
                Ended(bytes, start, base + at,
                      marked || (marks & from & ((std::uint64_t{1} << at) - 1)));
                start = base + at + 1;
                marked = false;
                // Past the line feed; none of the block once it ends it.
                from = ~((std::uint64_t{2} << at) - 1);
            }
            marked = marked || (marks & from);
        }
        for (std::size_t i = base; i < bytes.size(); ++i) {
            if (p[i] == '\n') {
                Ended(bytes, start, i, marked);
                start = i + 1;
                marked = false;
            }
            marked = marked || p[i] == '\t' || p[i] == ':';
        }
        FlushRun();
    }

    // The text's last line, which has no line end.
    void Last(std::string_view line) {
        Line(line, lfEnds_ <= crlfEnds_, {}, false);
        FlushRun();
    }

    bool Finish() {
        Flush();
        return written_;
    }

private:
    static constexpr std::string_view kCrLf = "\r\n", kLf = "\n";

    // The line [start, lf) of `bytes`, LF at `lf`. This and Line are taken
    // into the loop over a block's lines: two calls a line cost a tenth of
    // the command's time.
    [[gnu::always_inline]] void Ended(std::string_view bytes, std::size_t start, std::size_t lf,
                                      bool marked) {
        const bool crlf = lf > start && bytes[lf - 1] == '\r';
        ++(crlf ? crlfEnds_ : lfEnds_);
        Line(bytes.substr(start, (crlf ? lf - 1 : lf) - start), crlf, {marked, marked});
    }

    // The line `raw`, to end in CR LF or LF. `endInInput`: that end follows
    // `raw` in the input, as it does for all but a last line that had none.
    [[gnu::always_inline]] void Line(std::string_view raw, bool crlf, LineMarks marks,
                                     bool endInInput = true) {
        const std::size_t endSize = crlf ? 2 : 1;
        Indenter::Line line = indenter_.Next(raw, marks);
        // A line already indented as it should be, with nothing to cut at
        // its end, is copied with its end as it stands, together with the
        // lines like it next to it.
        const std::size_t width = static_cast<std::size_t>(line.indent);
        // A text that is a view into `raw` follows only the blanks the
        // indenter cut from its start.
        const bool unchanged = raw.empty() ? width == 0
                                           : width <= raw.size() &&
                                                 line.text.data() == raw.data() + width &&
                                                 line.text.size() == raw.size() - width;
        if (endInInput && unchanged) {
            const char* from = raw.data();
            const std::size_t size = raw.size() + endSize;
            if (run_.data() + run_.size() == from && !run_.empty())
                run_ = std::string_view(run_.data(), run_.size() + size);
            else {
                FlushRun();
                run_ = std::string_view(from, size);
            }
            if (run_.size() >= kBlockSize)
                FlushRun();
            return;
        }
        FlushRun();
        const std::size_t need = width + line.text.size() + endSize;
        if (need <= kBlockSize && width <= kBlanks.size()) {
            if (used_ + need > kBlockSize)
                Flush();
            // Written in place: the blanks as one store of them all, which
            // the text then partly covers.
            char* o = out_.get() + used_;
            std::memcpy(o, kBlanks.data(), kBlanks.size());
            // A blank line's text has no bytes, nor an address to copy from.
            if (!line.text.empty())
                std::memcpy(o + width, line.text.data(), line.text.size());
            // The line end without a test: an LF end overwrites the CR.
            o += width + line.text.size();
            o[0] = '\r';
            o[crlf ? 1 : 0] = '\n';
            used_ += need;
            return;
        }
        // A deep nest or a long line, in pieces.
        for (std::int64_t left = line.indent; left > 0;) {
            std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(left, kBlockSize));
            Put(std::string(n, ' '));
            left -= static_cast<std::int64_t>(n);
        }
        Put(line.text);
        Put(crlf ? kCrLf : kLf);
    }

    // Copies `bytes` into the output, writing the output out when full.
    void Put(std::string_view bytes) {
        while (!bytes.empty()) {
            if (used_ == kBlockSize)
                Flush();
            const std::size_t n = std::min(bytes.size(), kBlockSize - used_);
            std::memcpy(out_.get() + used_, bytes.data(), n);
            used_ += n;
            bytes.remove_prefix(n);
        }
    }

    void FlushRun() {
        std::string_view run = std::exchange(run_, {});
        Put(run);
    }

    void Flush() {
        written_ = written_ && WriteOut(io_, std::string_view(out_.get(), used_));
        used_ = 0;
    }

    static constexpr std::array<char, 64> kBlanks = [] {
        std::array<char, 64> blanks{};
        blanks.fill(' ');
        return blanks;
    }();
    // The output block and the room past it that the blanks' store may use.
    static constexpr std::size_t kRoom = kBlockSize + kBlanks.size();

    Io& io_;
    Indenter indenter_;
    std::unique_ptr<char[]> out_;
    std::size_t used_ = 0;
    std::string_view run_; // unchanged lines of the input, not yet copied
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
        if (EndsAreLf(raw))
            return command == TextCommand::Indent
                       ? WithLfEnds(Transform(command, ToCrLfLines(raw), width))
                       : Transform(command, raw, width, "\n");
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
        WholeLinesOf(block, pending, lines);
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
