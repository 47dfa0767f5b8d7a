#pragma once
// What every subcommand of the command-line tool shares.

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tk {
class FileSystem;
}

namespace tk::cli {

struct Io {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // Every file a subcommand reads or writes goes through it.
    FileSystem& fs;
    // The subcommand running and its usage line, for usage errors.
    std::string command = {};
    std::string usage = {};
};

using Args = std::vector<std::string>;

// Prints "tinkerly: SUB: <message>" and the subcommand's usage line, and
// returns the usage-error exit code 2.
int UsageError(Io& io, const std::string& message);

// Reads FILE, or standard input when `path` is empty or "-". On failure
// prints one line naming the file and the reason, and returns false.
bool ReadInput(Io& io, const std::string& path, std::string& bytes);

// Reads FILE, or standard input for "" and "-", a block at a time, for
// commands that stream: calls `block(bytes)` until the input ends. Returns
// false, having said why, when the file cannot be opened or read.
bool ReadBlocks(Io& io, const std::string& path,
                const std::function<void(std::string_view)>& block);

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
