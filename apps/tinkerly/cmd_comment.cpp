// tinkerly comment | uncomment | indent: the code-window text commands on a
// file or standard input, printing exactly the text the add-in would paste.

#include "cli.h"

#include "codewin/text_commands.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace tk::cli {

namespace {

enum class TextCommand { Comment, Uncomment, Indent };

constexpr int kDefaultIndentWidth = 3;
constexpr std::size_t kBlockSize = 1 << 16;

// The add-in sees the clipboard's CR LF lines; files often end lines in LF
// only, so a bare LF becomes CR LF. Other bytes pass through untouched.
std::string WithCrLfLineEnds(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 32 + 1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::size_t lf = bytes.find('\n', i);
        if (lf == std::string::npos) {
            out.append(bytes, i);
            break;
        }
        out.append(bytes, i, lf - i);
        if (lf == 0 || bytes[lf - 1] != '\r')
            out.push_back('\r');
        out.push_back('\n');
        i = lf;
    }
    return out;
}

std::string Transform(TextCommand command, const std::string& text, int width) {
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

// Reads FILE, or standard input for "" and "-", a block at a time: calls
// `block(bytes)` until the input ends. Returns false, having said why, when
// the file cannot be opened or read.
template <typename Block> bool ReadBlocks(Io& io, const std::string& path, Block block) {
    std::ifstream file;
    std::istream* in = &io.in;
    if (!path.empty() && path != "-") {
        file.open(path, std::ios::binary);
        if (!file) {
            io.err << "tinkerly: " << path << ": " << std::strerror(errno) << "\n";
            return false;
        }
        in = &file;
    }
    std::string buffer(kBlockSize, '\0');
    while (true) {
        in->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        std::size_t got = static_cast<std::size_t>(in->gcount());
        if (got > 0)
            block(std::string_view(buffer.data(), got));
        if (!*in)
            break;
    }
    if (in->bad()) {
        io.err << "tinkerly: " << (in == &file ? path : "standard input") << ": read error\n";
        return false;
    }
    return true;
}

bool Write(Io& io, const std::string& bytes) {
    io.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(io.out);
}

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
    if (std::string unknown = UnknownOption(args); !unknown.empty())
        return UsageError(io, "unknown option '" + unknown + "'");
    if (args.size() > 1)
        return UsageError(io, "expected at most one FILE");
    const std::string path = args.empty() ? std::string() : args[0];

    // Comment and Uncomment treat each line on its own, so whole lines are
    // transformed as they arrive and a large file never sits in memory
    // twice over. Indent carries its levels from the text's start to its
    // end and takes the text in one piece.
    const bool byLines = command != TextCommand::Indent;
    std::string pending; // bytes not yet transformed
    bool any = false;
    bool written = true;
    bool read = ReadBlocks(io, path, [&](std::string_view block) {
        any = true;
        pending.append(block);
        if (!byLines)
            return;
        // Only the new block can hold a new line end; a long line is not
        // searched again for each block it spans.
        std::size_t inBlock = block.rfind('\n');
        if (inBlock == std::string_view::npos)
            return;
        std::size_t lastLf = pending.size() - block.size() + inBlock;
        std::string lines = WithCrLfLineEnds(std::string_view(pending).substr(0, lastLf + 1));
        pending.erase(0, lastLf + 1);
        written = written && Write(io, Transform(command, lines, width));
    });
    if (!read)
        return 1;
    if (!any) {
        if (command != TextCommand::Comment)
            return 0;
        io.err << "No text selected.\n";
        return 1;
    }
    if (!pending.empty()) {
        written = written && Write(io, Transform(command, WithCrLfLineEnds(pending), width));
    }
    io.out.flush();
    if (!written || !io.out) {
        io.err << "tinkerly: write error on standard output\n";
        return 1;
    }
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
