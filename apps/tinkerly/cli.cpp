#include "cli.h"

#include "files/std_path.h"
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace tk::cli {

int UsageError(Io& io, const std::string& message) {
    // A message may name its subcommand itself ("codegen msgbox: ...").
    bool named = io.command.empty() || message.starts_with(io.command + " ") ||
                 message.starts_with(io.command + ":");
    io.err << "tinkerly: " << (named ? "" : io.command + ": ") << message << "\n";
    if (!io.usage.empty())
        io.err << io.usage << "\n";
    return 2;
}

bool ReadInput(Io& io, const std::string& path, std::string& bytes) {
    if (path.empty() || path == "-") {
        std::ostringstream buffer;
        buffer << io.in.rdbuf();
        bytes = buffer.str();
        return true;
    }
    // A directory opens as a file on this system and fails on its first read.
    std::error_code ec;
    if (std::filesystem::is_directory(StdPath(path), ec)) {
        io.err << "tinkerly: " << path << ": Is a directory\n";
        return false;
    }
    std::ifstream file(StdPath(path), std::ios::binary);
    if (!file) {
        io.err << "tinkerly: " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    std::ostringstream buffer;
    buffer << file.rdbuf();
    if (file.bad()) {
        io.err << "tinkerly: " << path << ": read error\n";
        return false;
    }
    bytes = buffer.str();
    return true;
}

bool ReadBlocks(Io& io, const std::string& path,
                const std::function<void(std::string_view)>& block) {
    constexpr std::size_t kBlockSize = 1 << 16;
    std::ifstream file;
    std::istream* in = &io.in;
    if (!path.empty() && path != "-") {
        file.open(StdPath(path), std::ios::binary);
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

bool WriteOut(Io& io, std::string_view bytes) {
    io.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(io.out);
}

bool TakeOption(Args& args, const std::string& name, std::string& value) {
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
    for (const auto& a : args)
        if (a.size() > 1 && a[0] == '-')
            return a;
    return {};
}

} // namespace tk::cli
