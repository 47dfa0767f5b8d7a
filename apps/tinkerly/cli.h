#pragma once
// What every subcommand of the command-line tool shares: its streams, the
// file system every file is read and written through, the exit codes, and
// the one way an error is reported.

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_bytes.h"

namespace tk {
class BasicError;
class FileSystem;
} // namespace tk

namespace tk::cli {

// The exit codes of every subcommand.
enum Exit : int {
    kNothingToReport = 0,
    kFindings = 1, // findings, or files that would change; each one named
    kError = 2,    // a usage error, or an input that could not be read or written
};

struct Io {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    FileSystem& fs;
    // The subcommand running and its usage line, for usage errors.
    std::string command = {};
    std::string usage = {};
};

using Args = std::vector<std::string>;

// Prints "tinkerly: SUB: <message>" and the subcommand's usage line, and
// returns kError.
int UsageError(Io& io, const std::string& message);

// "tinkerly: FILE: REASON\n", the one form of every error about a file.
std::string ErrorLine(std::string_view file, std::string_view reason);
// Prints the error line; returns kError.
int Fail(Io& io, std::string_view file, std::string_view reason);
// The same, the reason taken from the file layer's error.
int Fail(Io& io, std::string_view file, const BasicError& error);
// What went wrong, without the file's name where the error carries it.
std::string ReasonOf(Io& io, std::string_view file, const BasicError& error);

// Reads FILE, or standard input when `path` is empty or "-", mapped when
// it is large. Only a regular file is read: a directory, device or pipe is
// refused. On failure prints one line naming the file and the reason, and
// returns false.
bool ReadInput(Io& io, const std::string& path, FileBytes& bytes);

// Reads FILE, or standard input for "" and "-", a block at a time, for
// commands that stream: calls `block(bytes)` until the input ends. Returns
// false, having said why, when the file cannot be opened or read.
bool ReadBlocks(Io& io, const std::string& path,
                const std::function<void(std::string_view)>& block);

// For a block ReadBlocks gave: calls `lines(text)` with the whole lines it
// completes, each ending in its LF, joining up only the line an earlier
// block began; what follows the block's last LF waits in `pending` for the
// next block, or for the caller once the input ends. Only the new block can
// hold a new line end, so a long line is not searched again for each block
// it spans.
template <typename Lines>
void WholeLinesOf(std::string_view block, std::string& pending, Lines&& lines) {
    std::size_t last = block.rfind('\n');
    if (last == std::string_view::npos) {
        pending.append(block);
        return;
    }
    std::size_t from = 0;
    if (!pending.empty()) {
        from = block.find('\n') + 1;
        pending.append(block.substr(0, from));
        lines(std::string_view(pending));
        pending.clear();
    }
    if (from <= last)
        lines(block.substr(from, last + 1 - from));
    pending.append(block.substr(last + 1));
}

// Writes the bytes to standard output; false when that failed.
bool WriteOut(Io& io, std::string_view bytes);

// Takes "--name VALUE" out of args; returns false when absent.
bool TakeOption(Args& args, const std::string& name, std::string& value);
// Takes every "--name VALUE" out of args.
std::vector<std::string> TakeRepeated(Args& args, const std::string& name);
// Takes the flag "--name" out of args.
bool TakeFlag(Args& args, const std::string& name);
// First remaining argument that starts with "--" other than "-", or "".
std::string UnknownOption(const Args& args);

} // namespace tk::cli
