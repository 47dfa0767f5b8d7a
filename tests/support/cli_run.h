#pragma once
// Runs the real tinkerly binary (TINKERLY_BIN, set by the test's CMake
// target) as a user would, with its output caught in files of a directory
// of its own, apart from the files under test. On POSIX through sh, on
// Windows straight through CreateProcess.

#ifdef _WIN32
#include <windows.h>
// Not the FileSystem member of that name.
#undef ReplaceFile
#else
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tk::test {

struct CliRun {
    int code;
    std::string out, err;
};

// The argument quoted for sh.
inline std::string ShellQuoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Words as sh splits them, for tests that write a command line as text:
// blanks separate, '...' and "..." quote (no expansions).
inline std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == ' ' || c == '\t') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '\'' || c == '"') {
            std::size_t close = line.find(c, i + 1);
            if (close == std::string::npos)
                close = line.size();
            word += line.substr(i + 1, close - i - 1);
            i = close;
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

#ifdef _WIN32
inline std::wstring Wide(const std::string& utf8) {
    std::wstring out(utf8.size(), L'\0');
    int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                  out.data(), static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return out;
}

// The argument quoted as the C run time splits a command line.
inline std::wstring WindowsQuoted(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos)
        return arg;
    std::wstring q = L"\"";
    std::size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        q.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
        slashes = 0;
        q += c;
    }
    q.append(2 * slashes, L'\\');
    return q + L"\"";
}

inline HANDLE InheritedFile(const std::string& path, bool write) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(Wide(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

// Runs `program ARGS` in `cwd` (empty: the test's own working directory)
// with `input` (empty: nothing) as standard input.
inline CliRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& cwd = {}, const std::string& input = {}) {
    TempDir outputs;
    std::string out = outputs / "stdout", err = outputs / "stderr";
#ifdef _WIN32
    std::string in = input;
    if (in.empty()) {
        in = outputs / "stdin";
        PutFile(in, "");
    }
    std::wstring line = WindowsQuoted(Wide(program));
    for (const auto& a : args)
        line += L" " + WindowsQuoted(Wide(a));
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = InheritedFile(in, false);
    start.hStdOutput = InheritedFile(out, true);
    start.hStdError = InheritedFile(err, true);
    PROCESS_INFORMATION process{};
    std::wstring dir = Wide(cwd);
    BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                    dir.empty() ? nullptr : dir.c_str(), &start, &process);
    DWORD code = static_cast<DWORD>(-1);
    if (started) {
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::GetExitCodeProcess(process.hProcess, &code);
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
    }
    for (HANDLE h : {start.hStdInput, start.hStdOutput, start.hStdError})
        ::CloseHandle(h);
    return {started ? static_cast<int>(code) : -1, FileBytes(out), FileBytes(err)};
#else
    std::string command = cwd.empty() ? std::string() : "cd " + ShellQuoted(cwd) + " && ";
    command += ShellQuoted(program);
    for (const auto& a : args)
        command += " " + ShellQuoted(a);
    command += " <" + (input.empty() ? std::string("/dev/null") : ShellQuoted(input));
    command += " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err);
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileBytes(out), FileBytes(err)};
#endif
}

#ifdef TINKERLY_BIN
inline CliRun RunTinkerly(const std::vector<std::string>& args, const std::string& cwd = {},
                          const std::string& input = {}) {
    return RunProgram(TINKERLY_BIN, args, cwd, input);
}
#endif

} // namespace tk::test
