// The checks' light scan of a form (and the code check's binary lines)
// against the form model's parser: on a form with every kind of line, on
// each of its damaged variants and on the corpus forms, they find the
// blocks, warnings, stop, .frx references and code section the model does.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "check/code_checks.h"
#include "check/form_scan.h"
#include "ide/model/form_file.h"
#include "support/corpus.h"
#include "text/strings.h"

namespace tk::check {
namespace {

// What the scan keeps, read from the model: blocks as "name@line[index]",
// warnings as "line: message", then the lines of .frx references in the
// model's walk, then where the code starts.
std::vector<std::string> FromModel(std::string_view bytes) {
    ide::FormFile form = ide::FormFile::Parse(bytes);
    std::vector<std::string> out;
    for (const ide::FormControl* c : form.controls())
        out.push_back(c->name() + "@" + std::to_string(c->line()) +
                      (c->index() ? "[" + std::to_string(*c->index()) + "]" : ""));
    for (const ide::FormWarning& w : form.warnings())
        out.push_back(std::to_string(w.line) + ": " + w.message);
    out.push_back(form.stoppedAt() ? "stopped" : "read");
    std::vector<const ide::PropertyBag*> bags;
    for (const ide::FormControl* c : form.controls()) {
        // Own lines first, then each group with its own groups, in order.
        std::vector<const ide::PropertyBag*> pending{c};
        while (!pending.empty()) {
            const ide::PropertyBag* bag = pending.back();
            pending.pop_back();
            for (const ide::FormProperty* p : bag->properties())
                if (std::string raw = UCase(p->raw()); raw.find(".FRX\":") != std::string::npos ||
                                                       raw.find(".FRX:") != std::string::npos)
                    out.push_back("frx@" + std::to_string(p->line()));
            std::vector<ide::PropertyGroup*> groups = bag->groups();
            pending.insert(pending.end(), groups.rbegin(), groups.rend());
        }
    }
    if (!form.stoppedAt())
        out.push_back("code: " + form.AttributeText() + form.CodeText());
    return out;
}

std::vector<std::string> FromScan(std::string_view bytes) {
    FormScan scan = ScanForm(bytes);
    std::vector<std::string> out;
    for (ControlTable::Id b = 0; b < scan.blocks.size(); ++b)
        out.push_back(
            std::string(scan.blocks.name(b)) + "@" + std::to_string(scan.blocks.line(b)) +
            (scan.blocks.index(b) ? "[" + std::to_string(*scan.blocks.index(b)) + "]" : ""));
    for (const ide::FormWarning& w : scan.warnings)
        out.push_back(std::to_string(w.line) + ": " + w.message);
    // The code's binary lines are found as the code is read.
    if (!scan.stopped) {
        std::vector<Finding> findings;
        std::vector<long> refused;
        CheckCodeLines(bytes.substr(scan.codeAt), scan.codeLine, "f.frm", findings, true, nullptr,
                       nullptr, &refused);
        for (long line : refused)
            out.push_back(std::to_string(line) + ": binary data in the code section");
    }
    out.push_back(scan.stopped ? "stopped" : "read");
    for (const FrxUse& use : scan.frx)
        out.push_back("frx@" + std::to_string(use.line));
    if (!scan.stopped) {
        // The code's first line number must match the bytes before it.
        long before = 0;
        for (char c : bytes.substr(0, scan.codeAt))
            before += c == '\n';
        EXPECT_EQ(scan.codeLine, before + 1);
        out.push_back("code: " + std::string(bytes.substr(scan.codeAt)));
    }
    return out;
}

// Nested groups, .frx references before, inside and after them and after
// a child block, control arrays, odd Index values, code with binary bytes.
const std::string kForm =
    "VERSION 5.00\r\n"
    "Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"\r\n"
    "Begin VB.Form frmMain \r\n"
    "   Caption         =   \"Main\"\r\n"
    "   Icon            =   \"main.frx\":0000\r\n"
    "   BeginProperty Font \r\n"
    "      Name            =   \"Arial\"\r\n"
    "      BeginProperty Inner {0BE35203-8F91-11CE-9DE3-00AA004BB851}\r\n"
    "         Picture         =   \"main.frx\":0010\r\n"
    "      EndProperty\r\n"
    "      Picture         =   \"main.frx\":0020\r\n"
    "   EndProperty\r\n"
    "   Begin VB.Frame fra \r\n"
    "      BeginProperty Font \r\n"
    "         Picture         =   \"main.frx\":0030\r\n"
    "      EndProperty\r\n"
    "      Begin VB.OptionButton opt \r\n"
    "         Index           =   1\r\n"
    "         Index           =   7\r\n"
    "         Picture         =   \"main.frx\":0040\r\n"
    "      End\r\n"
    "      Begin VB.OptionButton OPT \r\n"
    "         Index           =   1.6  ' rounds\r\n"
    "      End\r\n"
    "      Begin VB.OptionButton opt \r\n"
    "         Index           =   x\r\n"
    "      End\r\n"
    "      Picture         =   \"main.frx\":0050\r\n"
    "   End\r\n"
    "   Begin VB.CommandButton cmdGo\r\n"
    "      Caption = \"Go\"\r\n"
    "      just words\r\n"
    "   End\r\n"
    "   Picture         =   main.FRX:0060\r\n"
    "End\r\n"
    "Attribute VB_Name = \"frmMain\"\r\n"
    "Private Sub cmdGo_Click()\r\n"
    "   s = \"a\0b\"\r\n"
    "End Sub\x1A\r\n"
    "Private Sub opt_Click(Index As Integer)\r\n"
    "End Sub\r\n";

std::vector<std::string> LinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t lf = bytes.find('\n', pos);
        std::size_t next = lf == std::string::npos ? bytes.size() : lf + 1;
        lines.push_back(bytes.substr(pos, next - pos));
        pos = next;
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l;
    return out;
}

TEST(FormScan, ReadsAFormAsTheModelDoes) {
    EXPECT_EQ(FromScan(kForm), FromModel(kForm));
}

// Every line in turn removed, doubled, cut short, given a lone CR or a NUL,
// or made an End; and the file cut after every line and in mid-line.
TEST(FormScan, ReadsEveryDamagedVariantAsTheModelDoes) {
    const std::vector<std::string> lines = LinesOf(kForm);
    std::vector<std::pair<std::string, std::string>> variants = {
        {"empty", ""}, {"blank", "\r\n\r\n"}, {"LF ends", "VERSION 5.00\nBegin VB.Form F\nEnd\n"}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string at = " at line " + std::to_string(i + 1);
        auto with = [&](const std::string& line) {
            std::vector<std::string> changed = lines;
            changed[i] = line;
            return Join(changed);
        };
        const std::string& l = lines[i];
        variants.emplace_back("removed" + at, with(""));
        variants.emplace_back("doubled" + at, with(l + l));
        variants.emplace_back("half" + at, with(l.substr(0, l.size() / 2) + "\r\n"));
        variants.emplace_back("lone CR" + at,
                              with(l.substr(0, l.size() / 2) + "\r" + l.substr(l.size() / 2)));
        variants.emplace_back("NUL" + at,
                              with(l.substr(0, 3) + std::string(1, '\0') + l.substr(3)));
        variants.emplace_back("End" + at, with("End\r\n"));
        variants.emplace_back("EndProperty" + at, with("  EndProperty\r\n"));
        variants.emplace_back("Begin" + at, with("Begin VB.Label lbl\r\n"));
        variants.emplace_back("bare Begin" + at, with("Begin VB.Label\r\n"));
        variants.emplace_back("cut after" + at, Join({lines.begin(), lines.begin() + i + 1}));
        variants.emplace_back("cut inside" + at,
                              Join({lines.begin(), lines.begin() + i}) + l.substr(0, l.size() / 2));
    }
    for (const auto& [name, bytes] : variants) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FromScan(bytes), FromModel(bytes));
    }
}

TEST(FormScan, StopsAtTheModelsNestingLimit) {
    std::string deep = "Begin VB.Form F\r\n";
    for (int i = 0; i < 205; ++i)
        deep += "Begin VB.Frame f" + std::to_string(i) + "\r\n";
    std::string groups = "Begin VB.Form F\r\n";
    for (int i = 0; i < 205; ++i)
        groups += "BeginProperty G" + std::to_string(i) + "\r\n";
    for (const std::string& bytes : {deep, groups})
        EXPECT_EQ(FromScan(bytes), FromModel(bytes));
}

TEST(FormScan, ReadsTheCorpusFormsAsTheModelDoes) {
    TK_REQUIRE_CORPUS();
    int forms = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(TK_CORPUS_DIR) + "/vb")) {
        std::string ext = UCase(entry.path().extension().string());
        if (!entry.is_regular_file() || (ext != ".FRM" && ext != ".CTL" && ext != ".DOB"))
            continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(FromScan(bytes.str()), FromModel(bytes.str()));
        ++forms;
    }
    EXPECT_GT(forms, 0);
}

} // namespace
} // namespace tk::check
