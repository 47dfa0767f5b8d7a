#pragma once
// A project file as the substitute IDE holds it: a .vbp (Form=, Module=,
// Class=, Reference=, Object= and option lines, possibly followed by
// [Section] parts), or a VB3 .mak (one file per line plus option lines).
// The format is told from the content: .mak files in the newer format
// exist. Every line is kept with its own line end, so an unchanged project
// saves byte-identical.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ide/model/text_lines.h"

namespace tk::ide {

enum class FileKind { Form, Module, Class, Other };
enum class ProjectFormat {
    Vbp, // key=value lines
    Mak, // VB3: a bare list of files plus option lines
};

struct ProjectFile {
    FileKind kind = FileKind::Other;
    // The line's key: "Form", "Module", "Class", "UserControl", "ResFile32",
    // ...; "" for a line of a VB3 list.
    std::string key;
    // Modules and classes: the name before ";". Other files: the file's
    // name, as written, without its directory.
    std::string displayName;
    std::string path;         // as written ("forms\frmMain.frm")
    std::string resolvedPath; // on this machine (see Project::ResolvedPath)
    long line = 0;            // 1-based line as loaded; 0 for a file added since
};

// Finds a file whose path was written on another system: given a path as
// a project line writes it, returns where it is on this machine (see
// files/project_entry.h), or the path as written when it is nowhere.
using PathResolver = std::function<std::string(const std::string& written)>;

class Project {
public:
    // `projectPath` is where the project file is; its directory is the base
    // of relative paths. Without a resolver, paths are only joined.
    static Project Parse(std::string_view bytes, std::string projectPath,
                         PathResolver resolve = {});

    const std::string& path() const { return path_; }
    // The project file's directory; "" when its path has none.
    std::string directory() const;
    // The Name= line's value without quotes; else the file's base name.
    const std::string& name() const { return name_; }
    ProjectFormat format() const { return format_; }

    // In the order of their lines.
    const std::vector<ProjectFile>& files() const { return files_; }
    // Values of the Reference= and Object= lines, as written.
    const std::vector<std::string>& references() const { return references_; }
    const std::vector<std::string>& objects() const { return objects_; }
    // The value of the first `key=` line before any [Section], as written.
    std::optional<std::string> Option(std::string_view key) const;
    // The [Section] lines that end a .vbp, as written.
    std::vector<std::string> sections() const;

    // Adds a file: a new Form=, Module=, Class= (or, for other files,
    // UserControl=, ... RelatedDoc=) line after the last file line, or a
    // bare line in a VB3 list, with the file's own line end. A path inside
    // the project's directory is written relative to it, with "\".
    // `name` is the name for a Module= or Class= line (default: the file's
    // base name). A file already in the project is not added twice.
    ProjectFile AddFile(const std::string& path, std::string name = {});

    // How a path is written in this project file (see AddFile).
    std::string WrittenPath(const std::string& path) const;
    // Where a path written in this project file is on this machine: the
    // resolver's answer; without one, "\" becomes "/", a relative path is
    // taken from the project's directory and drive-letter paths stay.
    std::string ResolvedPath(std::string_view written) const;

    std::string Save() const { return JoinLines(lines_); }
    bool changed() const { return changed_; }
    const std::string& lineEnd() const { return eol_; }

private:
    Project() = default;
    std::size_t SectionStart() const;
    std::size_t InsertionPoint() const;

    std::string path_;
    std::string name_;
    ProjectFormat format_ = ProjectFormat::Vbp;
    PathResolver resolve_;
    std::vector<TextLine> lines_;
    std::string eol_ = "\r\n";
    std::vector<ProjectFile> files_;
    std::vector<std::size_t> fileLines_; // index in lines_ of each file's line
    std::vector<std::string> references_;
    std::vector<std::string> objects_;
    bool changed_ = false;
};

} // namespace tk::ide
