// Every real project of the corpus opens, lists its files, and saves back
// byte-identical; each of its forms parses cleanly and saves back too.

#include "support/corpus.h"
#include <algorithm>
#include <cctype>
#include <filesystem>

#include <gtest/gtest.h>

#include "files/real_file_system.h"
#include "ide/model/project_loader.h"
#include "text/strings.h"

namespace tk::ide {
namespace {

namespace fs = std::filesystem;

// Loads real projects and forms through the file model, without an IDE, and checks that saving
// gives back the bytes that were read. One suite runs once for each project file found below this
// directory: LoadProject lists the files, and the resolved path of each form goes on to LoadForm.
// The remaining tests pick certain projects and forms and compare names, counts, positions and
// fonts with values written here.
const fs::path kCorpus = fs::path(TK_CORPUS_DIR) / "vb";

// An absent corpus gives an empty list and so no instances of the suite. Directory iteration has
// no fixed order, so the sort keeps the order of the tests the same between runs.
std::vector<std::string> CorpusProjects() {
    std::vector<std::string> out;
    if (!fs::is_directory(kCorpus))
        return out;
    for (const auto& e : fs::recursive_directory_iterator(kCorpus)) {
        std::string ext = e.path().extension().string();
        if (EqualsNoCase(ext, ".vbp") || EqualsNoCase(ext, ".mak"))
            out.push_back(e.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class CorpusProject : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusProject, OpensListsAndSavesEveryFileUnchanged) {
    TK_REQUIRE_CORPUS();
    RealFileSystem files;
    const std::string& path = GetParam();
    Project project = LoadProject(files, path);
    // Save returns the text to compare instead of having to be read back from disk. Loading alone
    // must not mark the project as changed.
    EXPECT_EQ(project.Save(), files.ReadAll(path));
    EXPECT_FALSE(project.changed());
    ASSERT_FALSE(project.files().empty());
    EXPECT_FALSE(project.name().empty());

    int forms = 0;
    for (const ProjectFile& f : project.files()) {
        SCOPED_TRACE(f.path);
        EXPECT_FALSE(f.displayName.empty());
        // A path with a drive letter points into the system of the machine the project was made
        // on, so it is not looked for. The size is tested first, so that index 1 exists.
        if (f.path.size() > 1 && f.path[1] == ':')
            continue; // C:\WINDOWS\SYSTEM\*.VBX
        // The resolved path is used and not the one written, which may contain backslashes and is
        // relative to the project's folder.
        ASSERT_TRUE(files.Exists(f.resolvedPath)) << f.resolvedPath;
        if (f.kind != FileKind::Form)
            continue;
        ++forms;
        std::string bytes = files.ReadAll(f.resolvedPath);
        FormFile form = LoadForm(files, f.resolvedPath);
        // A form of the corpus should parse without remarks, so each warning becomes a failure
        // that names its line.
        for (const FormWarning& w : form.warnings())
            ADD_FAILURE() << "line " << w.line << ": " << w.message;
        ASSERT_NE(form.form(), nullptr);
        EXPECT_EQ(form.Save(), bytes);

        // Every block of the description is in the tree once.
        std::size_t begins = 0;
        // Counts the blocks independently of the parser and stops at the attributes, since code
        // below them could also have a line starting with Begin.
        for (const TextLine& line : SplitFileLines(bytes)) {
            if (StartsWith(line.text, "Attribute VB_Name"))
                break;
            // The blank after Begin keeps BeginProperty out of the count, and LTrim lets nested
            // blocks in. The form itself counts, so a form with two controls gives 3.
            if (StartsWith(LTrim(line.text), "Begin "))
                ++begins;
        }
        // VB3 forms are left out: they can lack the Attribute line that ends the loop above, which
        // would then run on into their code.
        if (!form.isVb3()) {
            EXPECT_EQ(form.controls().size(), begins);
        }
    }
    // Each project of the corpus has a form; without one, the checks on forms would have been
    // skipped unnoticed.
    EXPECT_GT(forms, 0);
}

// GoogleTest reports a parameterized suite without instances as a failure; this permits it for
// runs without the corpus.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusProject);
INSTANTIATE_TEST_SUITE_P(Corpus, CorpusProject, ::testing::ValuesIn(CorpusProjects()),
                         [](const auto& info) {
                             // Folder and file name together keep projects with the same file name
                             // apart, because test names must be unique.
                             std::string name =
                                 fs::path(info.param).parent_path().filename().string() + "_" +
                                 fs::path(info.param).filename().string();
                             // Test names may hold just letters, digits and underscores, so Map
                             // Editor.vbp becomes Map_Editor_vbp.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// What a project should contain: its format, its name and the number of files of each kind. The
// path is relative to the corpus directory.
struct ProjectFacts {
    const char* path;
    ProjectFormat format;
    const char* name;
    int forms, modules, classes, others;
};

TEST(CorpusProjectFacts, FormatNameAndKindsAsWritten) {
    TK_REQUIRE_CORPUS();
    const ProjectFacts table[] = {
        {"jalbam-vb3-tablaboom/JAM.MAK", ProjectFormat::Mak, "JAM", 1, 0, 0, 14},
        // A newer-format file despite its extension.
        {"jalbam-vb3-tablaboom/H8e6p.mak", ProjectFormat::Vbp, "H8e6p", 1, 0, 0, 0},
        {"jalbam-vb4-lst_arch/lst_arch.Vbp", ProjectFormat::Vbp, "Proyect1", 4, 0, 0, 0},
        {"tannerhelland-Map-editor-2D/Map Editor.vbp", ProjectFormat::Vbp, "VB_Map_Editor", 2, 2, 1,
         0},
        {"tannerhelland-Hidden-Markov-model/HMM.vbp", ProjectFormat::Vbp, "InBio465_HMM_Lab", 1, 0,
         1, 0},
        {"onlyuser-Dex3d/Project1.vbp", ProjectFormat::Vbp, "Project1", 1, 11, 0, 0},
        {"vimac-NetCaravel3/NetCaravel3.vbp", ProjectFormat::Vbp, "NetCaravel3", 4, 1, 0, 1},
    };
    RealFileSystem files;
    for (const ProjectFacts& row : table) {
        SCOPED_TRACE(row.path);
        Project p = LoadProject(files, (kCorpus / row.path).string());
        EXPECT_EQ(p.format(), row.format);
        EXPECT_EQ(p.name(), row.name);
        // Indexed by the value of FileKind, in the order form, module, class, other. A new or
        // reordered kind has to be matched here and in the four checks below.
        int counts[4] = {};
        for (const ProjectFile& f : p.files())
            ++counts[static_cast<int>(f.kind)];
        EXPECT_EQ(counts[0], row.forms);
        EXPECT_EQ(counts[1], row.modules);
        EXPECT_EQ(counts[2], row.classes);
        EXPECT_EQ(counts[3], row.others);
    }
}

TEST(CorpusProjectFacts, ModuleNamesPathsWithSpacesAndSubfolders) {
    TK_REQUIRE_CORPUS();
    RealFileSystem files;
    Project map =
        LoadProject(files, (kCorpus / "tannerhelland-Map-editor-2D/Map Editor.vbp").string());
    // Stops here if the number differs, because the lines below index up to 4.
    ASSERT_EQ(map.files().size(), 5u);
    EXPECT_EQ(map.files()[0].path, "Main Editor.frm");
    // The display name comes from the entry and not from the file, which is called Subs.bas.
    EXPECT_EQ(map.files()[1].displayName, "Declaration_Module");
    EXPECT_EQ(map.files()[1].path, "Subs.bas");
    EXPECT_EQ(map.files()[4].kind, FileKind::Class);
    EXPECT_EQ(map.sections(), std::vector<std::string>{"[MS Transaction Server]"});

    Project net = LoadProject(files, (kCorpus / "vimac-NetCaravel3/NetCaravel3.vbp").string());
    const ProjectFile& module = net.files()[2];
    EXPECT_EQ(module.displayName, "Modules");
    EXPECT_EQ(module.path, "modules\\Modules.bas");
    // The written path keeps its backslash, while the resolved one uses forward slashes and
    // includes the project's folder.
    EXPECT_EQ(module.resolvedPath,
              (kCorpus / "vimac-NetCaravel3/modules/Modules.bas").generic_string());
    EXPECT_EQ(net.objects().size(), 4u);
    EXPECT_EQ(net.references().size(), 1u);
    // Option returns the value as written, quotation marks included.
    EXPECT_EQ(net.Option("Startup"), "\"Sub Main\"");
}

TEST(CorpusForms, NestedFramesAndControlArrays) {
    TK_REQUIRE_CORPUS();
    RealFileSystem files;
    FormFile hmm =
        LoadForm(files, (kCorpus / "tannerhelland-Hidden-Markov-model/frmHMM.frm").string());
    // The capitals are deliberate: names are matched without regard to case, while the index has
    // to fit exactly.
    FormControl* box = hmm.Find("TXTINITPROB", 0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->index(), 0);
    EXPECT_EQ(box->Geometry(Edge::Top), 360);
    EXPECT_EQ(box->GetValue("Text"), ".5");
    ASSERT_NE(box->parent(), nullptr);
    // Walks outward one level at a time: text box, frmInitial, frm2 and then the form, which is
    // the root of the tree.
    EXPECT_EQ(box->parent()->name(), "frmInitial");
    EXPECT_EQ(box->parent()->parent()->name(), "frm2");
    EXPECT_TRUE(box->parent()->parent()->parent()->isForm());
    EXPECT_EQ(hmm.Find("txtInitProb", 1)->Geometry(Edge::Top), 720);
    // Element 1 stands before element 0 in this file, so a search without an index does not prefer
    // the lower one.
    EXPECT_EQ(hmm.Find("txtInitProb"), hmm.Find("txtInitProb", 1)); // the first in the file
    // An index that no element has gives null and not some other element of the array.
    EXPECT_EQ(hmm.Find("txtInitProb", 7), nullptr);
    // The form's font is Tahoma; its controls without a font group inherit it.
    EXPECT_EQ(box->Font().Get("Name"), "Tahoma");
    EXPECT_EQ(box->Font().group(), nullptr);

    FormFile dex = LoadForm(files, (kCorpus / "onlyuser-Dex3d/Form1.frm").string());
    FormControl* cone = dex.Find("mnuBasicOption", 4);
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(cone->typeName(), "Menu");
    EXPECT_EQ(cone->GetValue("Caption"), "Cone");
    EXPECT_EQ(dex.lineEnd(), "\r\n");
    // The text after the form's description is split in two: the attributes end where the code
    // begins, so the code must not start with one.
    EXPECT_TRUE(StartsWith(dex.AttributeText(), "Attribute VB_Name = \"Form1\"\r\n"));
    EXPECT_FALSE(StartsWith(dex.CodeText(), "Attribute"));
}

TEST(CorpusForms, Vb3FormWithoutLibraryPrefix) {
    TK_REQUIRE_CORPUS();
    RealFileSystem files;
    FormFile jam = LoadForm(files, (kCorpus / "jalbam-vb3-tablaboom/H9E1.FRM").string());
    ASSERT_NE(jam.form(), nullptr);
    EXPECT_TRUE(jam.isVb3());
    EXPECT_EQ(jam.version(), "2.00");
    EXPECT_EQ(jam.form()->className(), "Form");
    // A VB3 form calls its position Left, where newer forms write ClientLeft. Geometry takes the
    // edge and hides that difference from its callers.
    EXPECT_EQ(jam.form()->GeometryName(Edge::Left), "Left");
    EXPECT_EQ(jam.form()->Geometry(Edge::Left), 1035);
    EXPECT_EQ(jam.form()->Font().Get("Name"), "GeoSlab703 Lt BT");
    EXPECT_EQ(jam.form()->Font().Get("Bold"), "True");
    // With no attributes in the file, the code starts straight after the form's description.
    EXPECT_EQ(jam.AttributeText(), "");
    EXPECT_TRUE(StartsWith(jam.CodeText(), "Option Explicit\n"));

    // The VERSION 4.00 form of the same folder uses ClientLeft.
    FormFile h8 = LoadForm(files, (kCorpus / "jalbam-vb3-tablaboom/H8E6.FRM").string());
    EXPECT_FALSE(h8.isVb3());
    EXPECT_EQ(h8.form()->Geometry(Edge::Left), 1530);
    // Bold is derived here: the file gives a weight of 700, and the font answers True, as it does
    // for a VB3 form.
    EXPECT_EQ(h8.form()->Font().Get("bold"), "True"); // weight 700, lower-case member lines
}

} // namespace
} // namespace tk::ide
