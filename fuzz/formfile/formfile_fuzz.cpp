// Feeds arbitrary bytes to the delete and copy engines. The first line
// holds the names to select (blank separated) and a flag character; the
// rest is the form. Checks that a run either refuses the input or gives a
// bounded result that the engine reads back as a form.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "formfile/form_tools.h"

namespace {

const std::string kForm =
    "VERSION 4.00\r\nBegin VB.Form Fixed\r\n   Caption = \"Fixed\"\r\n   Begin VB.Label Label1\r\n"
    "   End\r\n   Begin VB.Menu mnuFile\r\n      Begin VB.Menu mnuOpen\r\n      End\r\n   "
    "End\r\nEnd\r\n"
    "Attribute VB_Name = \"Fixed\"\r\nPrivate Sub Label1_Click ()\r\nEnd Sub\r\n";

void Check(bool ok) {
    if (!ok)
        std::abort();
}

std::size_t Lines(std::string_view s) {
    std::size_t n = 1;
    for (char c : s)
        n += c == '\n' || c == '\r';
    return n;
}

// What the engine wrote is a form it reads back unchanged.
void CheckReadsBack(const std::string& out) {
    Check(tk::DeleteControls(out, {}, tk::DeleteScope::ControlsAndCode) == out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t cut = input.find('\n');
    std::string_view head = cut == std::string_view::npos ? input : input.substr(0, cut);
    std::string_view form =
        cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

    std::vector<std::string> names;
    std::string word;
    for (char c : head) {
        if (c == ' ') {
            if (!word.empty() && names.size() < 8)
                names.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty() && names.size() < 8)
        names.push_back(word);
    bool menus = !head.empty() && (static_cast<unsigned char>(head[0]) & 1);
    // Each line may grow by its CR LF.
    const std::size_t bound = form.size() + 2 * Lines(form);

    for (auto scope : {tk::DeleteScope::ControlsAndCode, tk::DeleteScope::CodeOnly}) {
        try {
            std::string out = tk::DeleteControls(form, names, scope);
            Check(out.size() <= bound);
            CheckReadsBack(out);
        } catch (const tk::FormFileError&) {
        }
    }
    try {
        std::string out = tk::CopyControls(form, kForm, names,
                                           menus ? tk::MenuCopy::CopyAll : tk::MenuCopy::Leave);
        Check(out.size() <= kForm.size() + 2 * bound + 8);
        CheckReadsBack(out);
    } catch (const tk::FormFileError&) {
    }
    try {
        std::string out = tk::CopyControls(kForm, form, names,
                                           menus ? tk::MenuCopy::CopyAll : tk::MenuCopy::Leave);
        Check(out.size() <= bound + 2 * kForm.size() + 8);
        CheckReadsBack(out);
    } catch (const tk::FormFileError&) {
    }
    try {
        // A line anywhere that holds "Begin VB.Form" becomes the form's
        // Begin line, so a clone need not read back; it stays bounded.
        tk::CloneResult clone =
            tk::CloneForm(form, "C:\\VB\\MAIN.FRM", "C:\\VB\\NEW.FRM", "frmNew");
        Check(clone.bytes.size() <= bound + 64 * Lines(form));
    } catch (const tk::FormFileError&) {
    }
    return 0;
}
