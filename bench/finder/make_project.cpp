// Writes a synthetic Basic project for the search benchmarks: a .vbp file
// listing forms, modules and classes in subfolders, each file of CR LF lines
// with form descriptions, declarations and procedures of ordinary code.
// The same arguments always give the same bytes.
//   make_project DIR [FILES] [MEGABYTES]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A linear congruential generator on 64 bits, relying on unsigned overflow to wrap. The low bits
// of such a state repeat after short periods, so next() returns the top 31.
struct Random {
    std::uint64_t state;
    std::uint32_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }
    // Gives 0 to n - 1; n must not be 0.
    std::size_t below(std::size_t n) { return next() % n; }
};

// Pick reduces each draw by the length of its list, so adding or moving a word changes the
// generated project and with it the benchmark's figures.
const std::vector<std::string> kNouns = {"Customer", "Order",   "Invoice", "Total",    "Item",
                                         "Record",   "Account", "Balance", "Report",   "Price",
                                         "Tax",      "Line",    "Stock",   "Supplier", "Payment",
                                         "Address",  "Region",  "Index",   "Buffer",   "Status"};
const std::vector<std::string> kVerbs = {"Load",    "Save",   "Print",   "Check",
                                         "Update",  "Find",   "Show",    "Clear",
                                         "Compute", "Format", "Refresh", "Validate"};
const std::vector<std::string> kTypes = {"Integer", "Long",     "String", "Double",
                                         "Variant", "Currency", "Boolean"};

std::string Pick(Random& r, const std::vector<std::string>& v) {
    return v[r.below(v.size())];
}

// One procedure of 8 to 60 lines.
void Procedure(Random& r, std::string& out, int n) {
    // n is the procedure's number in its file, so no two in a file share a name.
    const std::string name = Pick(r, kVerbs) + Pick(r, kNouns) + std::to_string(n);
    const bool function = r.below(4) == 0;
    // About a third each: Public at one in three, then the rest split evenly between Private and
    // no keyword.
    const char* scope = r.below(3) == 0 ? "Public " : r.below(2) == 0 ? "Private " : "";
    out += std::string(scope) + (function ? "Function " : "Sub ") + name + " (ByVal n" +
           " As Integer)" + (function ? " As Long" : "") + "\r\n";
    // Counts statements, not lines: 6 to 57 of them, where cases 1 and 4 write three lines each
    // and case 5 writes six.
    const int lines = 6 + static_cast<int>(r.below(52));
    std::vector<std::string> locals;
    // The limit is drawn again at each test. i = 0 always passes and i = 4 never does, so there
    // are one to four locals; the statements and the function result need at least one.
    for (int i = 0; i < 1 + static_cast<int>(r.below(4)); ++i) {
        std::string v = Pick(r, kNouns) + Pick(r, kNouns);
        locals.push_back(v);
        out += "    Dim " + v + " As " + Pick(r, kTypes) + "\r\n";
    }
    for (int i = 0; i < lines; ++i) {
        const std::string& v = locals[r.below(locals.size())];
        switch (r.below(9)) {
        case 0:
            out += "    ' " + Pick(r, kVerbs) + " the " + Pick(r, kNouns) + " before going on\r\n";
            break;
        case 1:
            out += "    If " + v + " > " + std::to_string(r.below(1000)) + " Then\r\n        " + v +
                   " = " + v + " - 1\r\n    End If\r\n";
            break;
        case 2:
            out += "    " + v + " = " + v + " + n * " + std::to_string(r.below(100)) + "\r\n";
            break;
        case 3:
            out += "    Call " + Pick(r, kVerbs) + Pick(r, kNouns) + std::to_string(r.below(400)) +
                   "(" + v + ")\r\n";
            break;
        case 4:
            out += "    For I = 1 To " + std::to_string(r.below(50) + 1) + "\r\n        txt" +
                   Pick(r, kNouns) + ".Text = Format$(" + v + ", \"0.00\")\r\n    Next I\r\n";
            break;
        case 5:
            // The one place that writes RecordCount, the text finder_bench looks for by default;
            // without it that search would find nothing.
            out += "    Select Case n\r\n    Case 1\r\n        " + v +
                   " = 0\r\n    Case Else\r\n        " + v +
                   " = rs.RecordCount\r\n    End Select\r\n";
            break;
        case 6:
            out += "    MsgBox \"" + Pick(r, kNouns) + " not found\", 48, \"" + Pick(r, kVerbs) +
                   "\"\r\n";
            break;
        case 7:
            out += "    Me." + Pick(r, kNouns) + " = " + v + "\r\n";
            break;
        default:
            out += "    lbl" + Pick(r, kNouns) + ".Caption = \"" + Pick(r, kNouns) + "\"\r\n";
            break;
        }
    }
    // A Basic function returns what is assigned to its own name.
    if (function)
        out += "    " + name + " = " + locals[0] + "\r\n";
    out += function ? "End Function\r\n\r\n" : "End Sub\r\n\r\n";
}

std::string FormHeader(Random& r, const std::string& name) {
    std::string out = "VERSION 4.00\r\nBegin VB.Form " + name + " \r\n   Caption         =   \"" +
                      name + "\"\r\n   ClientHeight    =   4200\r\n";
    const int controls = 5 + static_cast<int>(r.below(30));
    for (int i = 0; i < controls; ++i) {
        // The index keeps control names apart within the form, and the first letter of the prefix
        // picks the control's type below.
        const std::string c = (r.below(2) ? "cmd" : "txt") + Pick(r, kNouns) + std::to_string(i);
        out += "   Begin VB." + std::string(c[0] == 'c' ? "CommandButton " : "TextBox ") + c +
               " \r\n      Height          =   375\r\n      Left            =   " +
               std::to_string(r.below(6000)) +
               "\r\n      TabIndex        =   " + std::to_string(i) + "\r\n   End\r\n";
    }
    return out + "End\r\nAttribute VB_Name = \"" + name + "\"\r\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_project DIR [FILES] [MEGABYTES]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const int files = argc > 2 ? std::atoi(argv[2]) : 2000;
    const double megabytes = argc > 3 ? std::atof(argv[3]) : 200;
    // The mean size: the defaults give 200 * 1048576 / 2000, cut to 104857 bytes.
    const std::size_t perFile = static_cast<std::size_t>(megabytes * 1024 * 1024 / files);
    // The output streams below do not create directories, and these names must match those in the
    // entries.
    for (const char* sub : {"forms", "modules", "classes"})
        std::filesystem::create_directories(dir / sub);
    Random r{12345};
    std::string vbp = "Type=Exe\r\n";
    std::size_t total = 0;
    for (int f = 0; f < files; ++f) {
        std::string out, entry;
        // Goes by the last digit of f: 0 to 4 are forms, 5 to 8 modules and 9 classes, so 2000
        // files are 1000, 800 and 200.
        const int kind = f % 10 < 5 ? 0 : f % 10 < 9 ? 1 : 2;
        const std::string name = (kind == 0   ? "frm"
                                  : kind == 1 ? "mod"
                                              : "C") +
                                 Pick(r, kNouns) + std::to_string(f);
        if (kind == 0) {
            entry = "Form=forms\\" + name + ".frm";
            out = FormHeader(r, name) + "Option Explicit\r\n";
        } else if (kind == 1) {
            entry = "Module=" + name + "; modules\\" + name + ".bas";
            out = "Attribute VB_Name = \"" + name + "\"\r\nOption Explicit\r\nGlobal Const MAX_" +
                  Pick(r, kNouns) + " = 100\r\n";
        } else {
            entry = "Class=" + name + "; classes\\" + name + ".cls";
            out = "VERSION 1.0 CLASS\r\nAttribute VB_Name = \"" + name + "\"\r\n";
        }
        // Sizes spread around the mean, from a tenth to twice it.
        const std::size_t want = perFile / 10 + r.below(perFile * 19 / 10 + 1);
        // Whole procedures are added until the size is reached, so a file passes it by less than
        // one procedure. With a mean of 104857, the sizes aimed at run from 10485 to 209713 bytes.
        for (int p = 0; out.size() < want; ++p)
            Procedure(r, out, p);
        // The path starts after the last = in a form's entry and after the last space in the
        // others: "Module=modTax5; modules\modTax5.bas" gives "modules\modTax5.bas".
        const std::string rel = entry.substr(entry.rfind(kind == 0 ? '=' : ' ') + 1);
        std::string path = rel;
        // The project file keeps the backslashes; the path used for writing needs slashes.
        for (char& c : path)
            if (c == '\\')
                c = '/';
        // Binary mode keeps the CR LF pairs as they are on every platform.
        std::ofstream(dir / path, std::ios::binary)
            .write(out.data(), static_cast<std::streamsize>(out.size()));
        vbp += entry + "\r\n";
        // The project file is not counted, and finder_bench skips it too.
        total += out.size();
    }
    vbp += "Startup=\"Sub Main\"\r\nName=\"Synthetic\"\r\n";
    std::ofstream(dir / "Synthetic.vbp", std::ios::binary)
        .write(vbp.data(), static_cast<std::streamsize>(vbp.size()));
    std::printf("%d files, %zu bytes in %s\n", files, total, dir.c_str());
    return 0;
}
