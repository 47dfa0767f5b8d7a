// Real modules from the corpus opened section by section: saving each
// section unchanged gives the file back byte for byte, with CR LF ends and
// with every end made LF.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/module_sections.h"
#include "editor/section_merge.h"
#include "support/corpus.h"
#include "text/strings.h"
#include "text/text.h"

namespace fs = std::filesystem;

namespace tk {
namespace {

// Takes real modules apart into sections and merges each loaded section back unedited, expecting
// the input bytes again. Modules finds the files, Bytes reads one, and SaveEachUnchanged compares
// in memory, so nothing in the corpus is written. One test passes the bytes as read, the other
// first turns CR LF into LF.
std::vector<fs::path> Modules() {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(TK_CORPUS_DIR) / "vb")) {
        std::string ext = UCase(e.path().extension().string());
        if (e.is_regular_file() && (ext == ".BAS" || ext == ".FRM" || ext == ".CLS"))
            out.push_back(e.path());
    }
    // The directory iterator promises no order; sorting makes failures come in the same order on
    // every run.
    std::sort(out.begin(), out.end());
    return out;
}

// Binary mode keeps CR LF from being translated on the way in. A file that can't be opened reads
// as an empty string, which the tests pass over.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Saves every section of `bytes` unchanged; returns how many were checked.
int SaveEachUnchanged(const std::string& bytes, const std::string& path) {
    auto sections = BuildSectionList(bytes, path);
    EXPECT_FALSE(sections.empty()) << path;
    int checked = 0;
    for (const ModuleSection& s : sections) {
        bool declarations = s.name == kDeclarations;
        LoadedSection loaded = LoadSection(bytes, s.start, declarations);
        // A section too large to load, or an empty one such as the declarations of a module that
        // starts with a Sub, has no text to merge back and is not counted.
        if (loaded.tooLarge || loaded.text.empty())
            continue;
        SectionMerge m = MergeSection(
            bytes, loaded.text, declarations ? SectionKind::Declarations : SectionKind::Procedure,
            ModuleFileKindOf(path));
        EXPECT_TRUE(m.procedureFound) << path << " " << s.name;
        EXPECT_EQ(m.bytes, bytes) << path << " section " << s.name;
        ++checked;
    }
    return checked;
}

TEST(CorpusModules, UnchangedSectionsSaveByteIdentical) {
    TK_REQUIRE_CORPUS();
    int modules = 0, sections = 0;
    for (const fs::path& p : Modules()) {
        std::string bytes = Bytes(p);
        if (bytes.empty())
            continue;
        sections += SaveEachUnchanged(bytes, p.string());
        ++modules;
    }
    EXPECT_GT(modules, 10);
    // Holds only if some module gave two or more checked sections.
    EXPECT_GT(sections, modules);
}

TEST(CorpusModules, LfOnlyCopiesSaveByteIdentical) {
    TK_REQUIRE_CORPUS();
    for (const fs::path& p : Modules()) {
        std::string lf = ReplaceAll(Bytes(p), "\r\n", "\n");
        if (lf.empty())
            continue;
        SaveEachUnchanged(lf, p.string());
    }
}

} // namespace
} // namespace tk
