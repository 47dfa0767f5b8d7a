// tinkerly check PROJECT: reads a project and every file it lists as the
// IDE does and reports, one finding a line, what would keep it from opening
// or hanging together (see docs/check.md).

#include <ostream>
#include <string>

#include "check/check.h"
#include "cli.h"
#include "text/basic_error.h"

namespace tk::cli {

namespace {

// Windows-1252 bytes as UTF-8, escaped for a JSON string.
std::string JsonString(std::string_view bytes) {
    // 0x80-0x9F of Windows-1252; 0 where the code page leaves a hole.
    static const char16_t kHigh[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    std::string out = "\"";
    // The bytes must be read as unsigned: as a signed char, those from 0x80 up would turn negative
    // and miss the range tests below.
    for (unsigned char c : bytes) {
        char32_t u = c;
        // Only 0x80-0x9F needs the table; from 0xA0 up the byte equals its Unicode code point. A
        // hole in the code page becomes U+FFFD, the replacement character, so the output stays
        // valid UTF-8.
        if (c >= 0x80 && c < 0xA0)
            u = kHigh[c - 0x80] ? kHigh[c - 0x80] : 0xFFFD;
        if (u == '"' || u == '\\') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            // Two bytes, the upper bits first: 0xE9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // Three bytes are enough, as no value here goes past 0xFFFF: byte 0x80 maps to U+20AC
            // and becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out + "\"";
}

void PrintText(std::ostream& out, const check::Report& report) {
    for (const check::Finding& f : report.findings) {
        out << f.file;
        // A finding without a positive line number concerns the file as a whole, so the number and
        // its colon are left out.
        if (f.line > 0)
            out << ":" << f.line;
        out << ": " << check::SeverityName(f.severity) << ": " << f.message << "\n";
    }
}

void PrintJson(std::ostream& out, const check::Report& report) {
    out << "[";
    // The separator goes before each item and turns into a comma after the first, so none trails
    // the last; an empty report prints "[]".
    const char* sep = "\n";
    for (const check::Finding& f : report.findings) {
        out << sep << "  {\"file\": " << JsonString(f.file) << ", \"line\": " << f.line
            << ", \"severity\": \"" << check::SeverityName(f.severity) << "\", \"code\": \""
            << f.code << "\", \"message\": " << JsonString(f.message) << "}";
        sep = ",\n";
    }
    out << (report.findings.empty() ? "]\n" : "\n]\n");
}

} // namespace

std::string CheckOptionsText() {
    std::string text =
        "  --format text|json     one finding a line (default), or a JSON array of\n"
        "                         {file, line, severity, code, message}\n"
        "  --warnings-as-errors   exit 1 when there are warnings too\n"
        "\nExit status: 0 no errors, 1 errors, 2 usage error or unreadable project.\n"
        "\nFinding codes:\n";
    for (const check::FindingCode& c : check::FindingCodes()) {
        std::string head =
            std::string("  ") + c.code + " (" + check::SeverityName(c.severity) + ")";
        // Pads the head to 34 characters so that the meanings line up: a head of 20 gets 14
        // spaces. A head of 34 or more gets one space, which also keeps the unsigned subtraction
        // from wrapping around.
        text += head + std::string(head.size() < 34 ? 34 - head.size() : 1, ' ') + c.meaning + "\n";
    }
    return text;
}

int RunCheck(Io& io, Args args) {
    std::string format = "text";
    // Only the first --format pair is taken. A second one, or a --format with no value, stays in
    // the list and is refused below as an unknown option.
    bool formatGiven = TakeOption(args, "--format", format);
    bool strict = TakeFlag(args, "--warnings-as-errors");
    if (auto bad = UnknownOption(args); !bad.empty())
        return UsageError(io, "check: unknown option " + bad);
    if (formatGiven && format != "text" && format != "json")
        return UsageError(io, "check: --format must be text or json, not '" + format + "'");
    if (args.size() != 1)
        return UsageError(
            io, "usage: tinkerly check PROJECT [--format text|json] [--warnings-as-errors]");

    check::Report report;
    try {
        // The report is printed only after the check returns, so a project that throws leaves
        // nothing on standard output, just the error line and exit code 2.
        report = check::CheckProject(io.fs, args[0]);
    } catch (const BasicError& e) {
        return Fail(io, args[0], e);
    }
    if (format == "json")
        PrintJson(io.out, report);
    else
        PrintText(io.out, report);
    int errors = report.errors(), warnings = report.warnings();
    auto count = [](int n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    io.out.flush(); // the findings before the summary, on a terminal too
    // The summary goes to the error stream, so that standard output holds nothing but findings and
    // the JSON can be parsed as it is.
    io.err << count(errors, "error") << ", " << count(warnings, "warning") << " in "
           << count(report.files, "file") << "\n";
    // Errors always give exit code 1, warnings only with --warnings-as-errors.
    return errors > 0 || (strict && warnings > 0) ? kFindings : kNothingToReport;
}

} // namespace tk::cli
