// tinkerly format: the whole-file formatter on module files, printing one
// file (or standard input) formatted, or over many files and projects in
// place or as a check.

#include "cli.h"

#include "codewin/format_module.h"
#include "read_ahead.h"
#include "text/basic_error.h"
#include "text/code_part.h"
#include "text/strings.h"
#include "text_files.h"
#include "write_behind.h"

#include <functional>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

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

// A header longer than this is not held while its end is looked for: the
// file is read again from its start once that end is known.
constexpr std::size_t kHeldHeader = std::size_t{2} << 20;

// A file's blocks in turn, read by a thread a few blocks ahead, until
// `block` says to stop. Returns what failed, if anything: it is told once
// the output is done with.
std::optional<BasicError> ReadBlocksAhead(Io& io, const std::string& path,
                                          const std::function<bool(std::string_view)>& block) {
    try {
        ReadAhead ahead(io.fs, path);
        for (std::string_view bytes = ahead.Next(); !bytes.empty(); bytes = ahead.Next())
            if (!block(bytes))
                break;
        return std::nullopt;
    } catch (const BasicError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return BasicError(err::OutOfMemory);
    }
}

// Prints one file (or standard input) formatted as it is read, so a large
// one never sits in memory whole: the header is gathered until its end is
// known, then the code goes through line by line. Standard input has no
// name to tell its kind: its header is found from its content, and one that
// does not end is printed as it came.
int PrintFormatted(Io& io, const std::string& path, const FormatOptions& options) {
    const bool standardInput = path.empty() || path == "-";
    const HeaderKind kind = standardInput ? HeaderKind::Attributes : HeaderKindOf(path);
    const bool needBlock = kind == HeaderKind::Description;
    // A file is read, formatted and written on three threads. Standard
    // input is not: reading it flushes standard output, which must then be
    // the reader's alone.
    std::optional<WriteBehind> writer;
    if (!standardInput)
        writer.emplace(io);
    bool written = true;
    auto write = [&](std::string_view bytes) {
        if (writer)
            writer->Write(bytes);
        else
            written = written && WriteOut(io, bytes);
    };
    // Whatever is said on standard error waits for the writer: the two
    // streams are tied.
    auto finish = [&] { return !writer || writer->Finish(); };
    CodeFormatter formatter(options, write, !standardInput && kind != HeaderKind::None);

    std::string pending; // the code's line not yet ended
    auto code = [&](std::string_view block) {
        WholeLinesOf(block, pending, [&](std::string_view lines) { formatter.Lines(lines); });
    };

    bool headerDone = kind == HeaderKind::None;
    // The header is held until its end is known: all of standard input's,
    // a file's up to kHeldHeader.
    std::string header;
    bool held = true;
    bool asItCame = false; // standard input whose header does not end
    CodeStartScan scan(needBlock);
    std::string unended; // the header's line not yet ended
    std::optional<std::size_t> start;
    auto endHeader = [&] {
        headerDone = true;
        if (!start) {
            asItCame = true;
            write(header);
            return;
        }
        write(std::string_view(header).substr(0, *start));
        std::string rest = header.substr(*start);
        header = std::string();
        code(rest);
    };
    // Whole lines go to the scan; true once the header's end is known.
    auto scanned = [&](std::string_view block) {
        std::size_t lf = block.rfind('\n');
        if (lf == std::string_view::npos) {
            unended.append(block);
            return false;
        }
        std::size_t from = 0;
        bool known = false;
        if (!unended.empty()) {
            from = block.find('\n') + 1;
            unended.append(block.substr(0, from));
            known = scan.Feed(unended);
            unended.clear();
        }
        if (!known && from <= lf)
            known = scan.Feed(block.substr(from, lf + 1 - from));
        if (!known)
            unended.append(block.substr(lf + 1));
        return known;
    };
    auto onBlock = [&](std::string_view block) {
        if (headerDone) {
            if (asItCame)
                write(block);
            else
                code(block);
            return true;
        }
        if (held)
            header.append(block);
        if (scanned(block)) {
            start = scan.Finish({});
            if (!held || (!start && !standardInput))
                return false; // the rest is not needed now
            endHeader();
        } else if (held && !standardInput && header.size() > kHeldHeader) {
            held = false;
            header = std::string();
        }
        return true;
    };
    if (standardInput) {
        if (!ReadBlocks(io, path, [&](std::string_view block) { onBlock(block); }))
            return kError;
    } else if (std::optional<BasicError> failed = ReadBlocksAhead(io, path, onBlock)) {
        finish();
        return Fail(io, path, *failed);
    }
    if (!headerDone) {
        if (!scan.Feed({}))
            start = scan.Finish(unended);
        if (!start && !standardInput) {
            finish();
            return Fail(io, path, HeaderNotEnded(kind));
        }
        if (held) {
            endHeader();
        } else {
            // The header was let go: the file again, its header copied as
            // it stands.
            std::size_t at = 0;
            headerDone = true;
            std::optional<BasicError> failed =
                ReadBlocksAhead(io, path, [&](std::string_view block) {
                    std::size_t copied = std::min(block.size(), *start - std::min(at, *start));
                    write(block.substr(0, copied));
                    at += block.size();
                    code(block.substr(copied));
                    return true;
                });
            if (failed) {
                finish();
                return Fail(io, path, *failed);
            }
        }
    }
    formatter.Finish(pending);
    written = finish() && written;
    if (!written || !io.out.flush())
        return Fail(io, "standard output", "write error");
    return kNothingToReport;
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
    return PrintFormatted(io, path, options);
}

} // namespace tk::cli
