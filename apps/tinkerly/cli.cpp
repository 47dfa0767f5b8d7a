/*
 * Reports errors, reads input whole or in blocks, writes bytes and picks options out of an
 * argument list. Both readers turn a BasicError or exhausted memory into one error line through
 * Fail and return false, so the caller only has to choose its exit code. The option takers erase
 * what they find from the caller's list, so UnknownOption and a count of the remaining arguments
 * mean something only after they have run.
 */
#include "cli.h"

#include <algorithm>
#include <istream>
#include <new>
#include <ostream>

#include "files/file_system.h"
#include "text/basic_error.h"

namespace tk::cli {

// The subcommand is put in front only when the message does not begin with it: with the command
// "check", "check: unknown option -x" is printed as it stands after "tinkerly: ", while "expected
// one FILE" becomes "tinkerly: check: expected one FILE".
int UsageError(Io& io, const std::string& message) {
    // A message may name its subcommand itself ("codegen msgbox: ...").
    bool named = io.command.empty() || message.starts_with(io.command + " ") ||
                 message.starts_with(io.command + ":");
    io.err << "tinkerly: " << (named ? "" : io.command + ": ") << message << "\n";
    if (!io.usage.empty())
        io.err << io.usage << "\n";
    return kError;
}

std::string ErrorLine(std::string_view file, std::string_view reason) {
    std::string line = "tinkerly: ";
    line.append(file).append(": ").append(reason).append("\n");
    return line;
}

int Fail(Io& io, std::string_view file, std::string_view reason) {
    io.out.flush(); // what was printed before the error comes first
    io.err << ErrorLine(file, reason);
    return kError;
}

// For the file a.txt, "File not found: a.txt" first loses ": a.txt". If "File not found" is also
// the plain text for the error's number and the cause is "no such file", the cause then takes its
// place and is all that is returned.
std::string ReasonOf(Io& io, std::string_view file, const BasicError& error) {
    std::string reason = error.description();
    // Some engines put the file's name in the description: it is said once.
    std::string named(file);
    for (const std::string& name : {named, io.fs.Resolve(named)}) {
        std::string::size_type at = name.empty() ? std::string::npos : reason.find(": " + name);
        if (at != std::string::npos) {
            reason.erase(at, name.size() + 2);
            break;
        }
    }
    const std::string& cause = error.cause();
    if (cause.empty())
        return reason;
    // The system's words in place of the run time's plain text for them.
    const std::string plain = ErrorText(error.number());
    for (const std::string& said : {plain + " (" + cause + ")", plain}) {
        if (reason.ends_with(said)) {
            reason.replace(reason.size() - said.size(), said.size(), cause);
            return reason;
        }
    }
    if (reason.find(cause) == std::string::npos)
        reason += " (" + cause + ")";
    return reason;
}

int Fail(Io& io, std::string_view file, const BasicError& error) {
    return Fail(io, file, ReasonOf(io, file, error));
}

namespace {

constexpr std::size_t kBlockSize = 1 << 18;
constexpr const char* kOutOfMemory = "Out of memory";

bool IsStandardInput(const std::string& path) {
    return path.empty() || path == "-";
}

std::string_view ShownName(const std::string& path) {
    return IsStandardInput(path) ? std::string_view("standard input") : std::string_view(path);
}

// Reads standard input to its end, a block at a time.
bool ReadStream(Io& io, const std::function<void(std::string_view)>& block) {
    std::string buffer(kBlockSize, '\0');
    while (true) {
        io.in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        std::size_t got = static_cast<std::size_t>(io.in.gcount());
        // The last read usually comes up short and sets the fail state, yet gcount still counts
        // its bytes, so they are handed on before the state is tested.
        if (got > 0)
            block(std::string_view(buffer.data(), got));
        if (!io.in)
            break;
    }
    if (io.in.bad()) {
        Fail(io, "standard input", "read error");
        return false;
    }
    return true;
}

} // namespace

bool ReadInput(Io& io, const std::string& path, FileBytes& bytes) {
    try {
        if (!IsStandardInput(path)) {
            bytes = ReadFileBytes(io.fs, path);
            return true;
        }
        std::string all;
        if (!ReadStream(io, [&](std::string_view b) { all.append(b); }))
            return false;
        auto data = std::make_unique_for_overwrite<char[]>(all.size());
        std::copy(all.begin(), all.end(), data.get());
        bytes = FileBytes(std::move(data), all.size());
        return true;
    } catch (const BasicError& e) {
        Fail(io, path, e);
    } catch (const std::bad_alloc&) {
        Fail(io, ShownName(path), kOutOfMemory);
    }
    return false;
}

// The view given to `block` points into a buffer that the next read overwrites, so a callback must
// copy what it wants to keep. A BasicError or bad_alloc thrown by the callback is also caught here
// and reported against this file.
bool ReadBlocks(Io& io, const std::string& path,
                const std::function<void(std::string_view)>& block) {
    try {
        if (IsStandardInput(path))
            return ReadStream(io, block);
        auto file = io.fs.Open(path, OpenMode::Read);
        std::string buffer(kBlockSize, '\0');
        while (std::size_t got = file->Read(buffer.data(), buffer.size()))
            block(std::string_view(buffer.data(), got));
        file->Close();
        return true;
    } catch (const BasicError& e) {
        Fail(io, path, e);
    } catch (const std::bad_alloc&) {
        Fail(io, ShownName(path), kOutOfMemory);
    }
    return false;
}

bool WriteOut(Io& io, std::string_view bytes) {
    io.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream's failure state sticks, so this is also false after an earlier failed write.
    // Bytes may still wait in the stream's buffer, so a late failure shows only after a flush.
    return static_cast<bool>(io.out);
}

bool TakeOption(Args& args, const std::string& name, std::string& value) {
    // Stops one short of the end: a name given last has no value, so it stays in the list for
    // UnknownOption to find.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == name) {
            value = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i),
                       args.begin() + static_cast<long>(i) + 2);
            return true;
        }
    }
    return false;
}

std::vector<std::string> TakeRepeated(Args& args, const std::string& name) {
    std::vector<std::string> values;
    std::string value;
    // Each success removes a pair, which ends the loop, and searching from the front keeps the
    // values in the order given.
    while (TakeOption(args, name, value))
        values.push_back(value);
    return values;
}

bool TakeFlag(Args& args, const std::string& name) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            args.erase(args.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

std::string UnknownOption(const Args& args) {
    // A lone "-" is passed over because it stands for standard input.
    for (const auto& a : args)
        if (a.size() > 1 && a[0] == '-')
            return a;
    return {};
}

} // namespace tk::cli
