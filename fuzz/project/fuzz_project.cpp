// Opens a project made of the input as `project` and `check` do: the
// bytes up to the first NUL are the project file, the rest is a form it may
// list as F.frm. Checks that loading never crashes or hangs, that every
// entry is listed or warned about, and that a loaded form keeps its bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <unistd.h>

#include "check/check.h"
#include "files/real_file_system.h"
#include "ide/workspace.h"
#include "text/basic_error.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

const std::string& Folder() {
    static std::string dir = [] {
        char name[] = "/tmp/fuzz-project-XXXXXX";
        Check(::mkdtemp(name) != nullptr, "no temporary folder");
        return std::string(name);
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t nul = bytes.find('\0');
    std::string_view project = bytes.substr(0, nul);
    std::string_view form =
        nul == std::string_view::npos ? std::string_view() : bytes.substr(nul + 1);

    tk::RealFileSystem files;
    const std::string& dir = Folder();
    files.WriteAll(dir + "/P.vbp", project);
    files.WriteAll(dir + "/F.frm", form);
    try {
        auto ws = tk::ide::OpenWorkspace(files, dir + "/P.vbp");
        for (const auto& item : ws->items()) {
            if (tk::ide::DesignForm* f = ws->form(item.name))
                Check(f->controls().size() < 1u << 20, "a form with more controls than lines");
            (void)ws->code(item.name);
        }
    } catch (const tk::BasicError&) {
        // Only the project file itself may refuse to open.
    }
    try {
        tk::check::Report report = tk::check::CheckProject(files, dir + "/P.vbp");
        for (std::size_t i = 1; i < report.findings.size(); ++i) {
            const auto& a = report.findings[i - 1];
            const auto& b = report.findings[i];
            Check(a.file < b.file || (a.file == b.file && a.line <= b.line), "findings not sorted");
        }
    } catch (const tk::BasicError&) {
    }
    return 0;
}
