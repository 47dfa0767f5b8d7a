// Feeds bytes to the form and project parsers. Whatever the bytes, parsing
// and saving unchanged gives them back; on what parsed cleanly, edits read
// back after a second parse and disturb nothing else.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ide/model/form_file.h"
#include "ide/model/project.h"

namespace {

using namespace tk::ide;

void Check(bool ok, const char* what) {
    if (ok)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// Edits a cleanly parsed form, saves it, parses the result and compares that with the figures
// taken before the edits. A form whose parse stopped early, or that holds no form block, is passed
// over.
void EditForm(std::string_view bytes) {
    FormFile form = FormFile::Parse(bytes);
    if (form.stoppedAt() || !form.form())
        return;
    const std::size_t count = form.controls().size();
    const std::size_t warnings = form.warnings().size();
    const std::string code = form.CodeText();

    std::size_t n = 0;
    for (FormControl* c : form.controls()) {
        // Only the first eight controls are edited, which bounds the work per input. The number
        // picks the values: control 3 gets Tag "fz3" and Bold "True", control 4 gets "fz4" and
        // "False".
        if (++n > 8)
            break;
        c->SetValue("Tag", "fz" + std::to_string(n));
        c->Font().Set("Bold", n % 2 ? "True" : "False");
        // The rename must leave the code text as it was, since CodeText is compared after the
        // second parse.
        if (n == 2)
            c->Rename("Fz2");
    }
    FormFile again = FormFile::Parse(form.Save());
    Check(!again.stoppedAt(), "an edited form stops the parse");
    Check(again.warnings().size() == warnings, "an edited form gets new warnings");
    Check(again.controls().size() == count, "an edited form has other blocks");
    Check(again.CodeText() == code, "a property edit changed the code");
    // Numbering restarts so that each control meets the values it was given; this relies on
    // controls() keeping its order across save and parse.
    n = 0;
    for (FormControl* c : again.controls()) {
        if (++n > 8)
            break;
        Check(c->GetValue("Tag") == "fz" + std::to_string(n), "a set value does not read back");
        Check(c->Font().Get("Bold") == (n % 2 ? "True" : "False"),
              "a set font member does not read back");
        if (n == 2)
            Check(c->name() == "Fz2", "a new name does not read back");
    }

    again.SetCodeText("Sub Fz()\r\nEnd Sub\r\n");
    FormFile third = FormFile::Parse(again.Save());
    Check(third.controls().size() == count, "new code changed the blocks");
    // Compares with what the setter stored, not with the literal passed in.
    Check(third.CodeText() == again.CodeText(), "new code does not read back");
}

void EditProject(std::string_view bytes) {
    Project project = Project::Parse(bytes, "/p/P.vbp");
    const std::size_t count = project.files().size();
    project.AddFile("/p/Fz.frm");
    project.AddFile("/p/Fz.bas", "FzModule");
    Project again = Project::Parse(project.Save(), "/p/P.vbp");
    Check(again.files().size() == project.files().size(), "added files do not read back");
    // An upper bound, not an exact count: a project that already lists one of these files may grow
    // by less.
    Check(project.files().size() <= count + 2, "a file added more than once");
    Check(again.format() == project.format(), "adding a file changed the format");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Both parsers get the same raw bytes, and the round trip must hold even for input that is
    // neither a form nor a project.
    Check(FormFile::Parse(bytes).Save() == bytes, "form not saved byte-identical");
    Check(Project::Parse(bytes, "/p/P.vbp").Save() == bytes, "project not saved byte-identical");
    EditForm(bytes);
    EditProject(bytes);
    return 0;
}
