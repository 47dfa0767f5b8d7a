/*
 * Turns a project file's bytes into lines plus the lists derived from them, and adds a file by
 * inserting a line into that same text. Parse settles the format in a first pass and collects
 * names, references and files in a second, both ending at the first [Section] line. files_ and
 * fileLines_ run in parallel: entry n of one belongs to entry n of the other, with the line
 * indexes ascending. AddFile has to keep them in step, because InsertionPoint takes the last index
 * as the place for the next line.
 */
#include "ide/model/project.h"

#include "files/path.h"
#include "text/strings.h"

namespace tk::ide {

namespace {

// Both members are views into the line that was split, so they last only as long as its text.
struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// Only the first "=" splits, so later ones stay in the value. The key is trimmed but the value is
// not: "Name = A" gives "Name" and " A".
std::optional<KeyLine> SplitKey(std::string_view line) {
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return KeyLine{TrimView(line.substr(0, eq)), line.substr(eq + 1)};
}

struct FileKey {
    std::string_view key;
    FileKind kind;
    bool named; // "Name; path"
};

constexpr FileKey kFileKeys[] = {
    {"Form", FileKind::Form, false},          {"Module", FileKind::Module, true},
    {"Class", FileKind::Class, true},         {"UserControl", FileKind::Other, false},
    {"PropertyPage", FileKind::Other, false}, {"UserDocument", FileKind::Other, false},
    {"Designer", FileKind::Other, false},     {"RelatedDoc", FileKind::Other, false},
    {"ResFile32", FileKind::Other, false},    {"ResFile", FileKind::Other, false},
};

// Keys only the newer format has; one of them makes a file a .vbp.
constexpr std::string_view kVbpKeys[] = {"Type",      "Form",   "Module",      "Class",
                                         "Reference", "Object", "UserControl", "Designer",
                                         "ExeName32", "Name"};

const FileKey* FindFileKey(std::string_view key) {
    for (const FileKey& k : kFileKeys)
        if (EqualsNoCase(k.key, key))
            return &k;
    return nullptr;
}

// Takes off one pair of quotes, and only when both ends have one; a lone quote character stays as
// it is.
std::string Unquote(std::string_view v) {
    v = TrimView(v);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

std::string_view FileNamePart(std::string_view path) {
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The dot is looked for in the file name alone, so "v1.2\readme" has no extension rather than
// ".2\readme". The result includes the dot.
std::string_view Extension(std::string_view path) {
    std::string_view name = FileNamePart(path);
    std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

FileKind KindOfExtension(std::string_view path) {
    std::string_view ext = Extension(path);
    if (EqualsNoCase(ext, ".frm"))
        return FileKind::Form;
    if (EqualsNoCase(ext, ".bas"))
        return FileKind::Module;
    if (EqualsNoCase(ext, ".cls"))
        return FileKind::Class;
    return FileKind::Other;
}

// The key a new line of a .vbp gets for an "other" file.
std::string_view OtherKey(std::string_view path) {
    std::string_view ext = Extension(path);
    if (EqualsNoCase(ext, ".ctl"))
        return "UserControl";
    if (EqualsNoCase(ext, ".pag"))
        return "PropertyPage";
    if (EqualsNoCase(ext, ".dob"))
        return "UserDocument";
    if (EqualsNoCase(ext, ".dsr"))
        return "Designer";
    return "RelatedDoc";
}

bool IsDrivePath(std::string_view p) {
    return p.size() >= 2 && p[1] == ':' &&
           ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

} // namespace

Project Project::Parse(std::string_view bytes, std::string projectPath, PathResolver resolve) {
    Project p;
    // The path and the resolver have to be in place before the second pass, which calls
    // ResolvedPath for each file it finds.
    p.path_ = std::move(projectPath);
    p.resolve_ = std::move(resolve);
    p.lines_ = SplitFileLines(bytes);
    p.eol_ = FileLineEnd(bytes);

    const std::size_t end = p.SectionStart();
    p.format_ = ProjectFormat::Mak;
    bool anyLine = false;
    for (std::size_t i = 0; i < end; ++i) {
        if (!TrimView(p.lines_[i].text).empty())
            anyLine = true;
        auto kv = SplitKey(p.lines_[i].text);
        if (!kv)
            continue;
        // One such key anywhere before the sections is enough. A list holding "Form1.frm" and a
        // "Title=" line has none and stays a VB3 list.
        for (std::string_view k : kVbpKeys)
            if (EqualsNoCase(k, kv->key))
                p.format_ = ProjectFormat::Vbp;
    }
    // With nothing but blank lines before the first section there is no evidence either way; the
    // newer format is taken, so an added file gets a key.
    if (!anyLine)
        p.format_ = ProjectFormat::Vbp;

    for (std::size_t i = 0; i < end; ++i) {
        // Basic reads a line up to its first CR: the stray one of a CR CR LF
        // (a file converted twice) is no part of a name.
        std::string_view text = p.lines_[i].text;
        // Only this view is cut. The stored line keeps its CR, so Save still writes it back.
        text = text.substr(0, text.find('\r'));
        ProjectFile f;
        f.line = static_cast<long>(i) + 1;
        auto kv = SplitKey(text);
        if (p.format_ == ProjectFormat::Mak) {
            // In a bare list a line with "=" is an option, never a file.
            if (kv || TrimView(text).empty())
                continue;
            f.path = Unquote(text);
            f.kind = KindOfExtension(f.path);
            f.displayName = std::string(FileNamePart(f.path));
        } else {
            if (!kv)
                continue;
            // The first Name= line with a non-empty value wins; an empty one leaves room for a
            // later line or for the fallback after the loop.
            if (EqualsNoCase(kv->key, "Name") && p.name_.empty())
                p.name_ = Unquote(kv->value);
            if (EqualsNoCase(kv->key, "Reference"))
                p.references_.emplace_back(kv->value);
            if (EqualsNoCase(kv->key, "Object"))
                p.objects_.emplace_back(kv->value);
            const FileKey* fk = FindFileKey(kv->key);
            if (!fk)
                continue;
            f.kind = fk->kind;
            f.key = std::string(fk->key);
            // "Module=Main; src\main.bas" gives the name "Main" and the path "src\main.bas",
            // Unquote dropping the blank after the semicolon. For keys that carry no name, a
            // semicolon is part of the path.
            std::size_t semi = kv->value.find(';');
            if (fk->named && semi != std::string_view::npos) {
                f.displayName = Trim(kv->value.substr(0, semi));
                f.path = Unquote(kv->value.substr(semi + 1));
            } else {
                f.path = Unquote(kv->value);
                f.displayName = fk->named ? StemOf(f.path) : std::string(FileNamePart(f.path));
            }
        }
        f.resolvedPath = p.ResolvedPath(f.path);
        p.files_.push_back(std::move(f));
        p.fileLines_.push_back(i);
    }
    if (p.name_.empty())
        p.name_ = StemOf(p.path_);
    return p;
}

// Without a section this is the line count, so callers can use the result directly as the end of
// their loops.
std::size_t Project::SectionStart() const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view t = TrimView(lines_[i].text);
        if (!t.empty() && t[0] == '[')
            return i;
    }
    return lines_.size();
}

std::string Project::directory() const {
    std::size_t slash = path_.find_last_of('/');
    return slash == std::string::npos ? std::string() : path_.substr(0, slash);
}

// Searches the lines rather than the parsed lists, so it finds keys that Parse passes over. Blanks
// and quotes around the value are kept.
std::optional<std::string> Project::Option(std::string_view key) const {
    const std::size_t end = SectionStart();
    for (std::size_t i = 0; i < end; ++i) {
        auto kv = SplitKey(lines_[i].text);
        if (kv && EqualsNoCase(kv->key, key))
            return std::string(kv->value);
    }
    return std::nullopt;
}

std::vector<std::string> Project::sections() const {
    std::vector<std::string> out;
    for (std::size_t i = SectionStart(); i < lines_.size(); ++i) {
        std::string_view t = TrimView(lines_[i].text);
        if (!t.empty() && t[0] == '[')
            out.emplace_back(t);
    }
    return out;
}

// Without a resolver, "forms\a.frm" in a project at "/home/p" becomes "/home/p/forms/a.frm", and
// "C:\a.frm" becomes "C:/a.frm".
std::string Project::ResolvedPath(std::string_view written) const {
    if (resolve_)
        return resolve_(std::string(written));
    std::string p(written);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    if (IsDrivePath(p))
        return p;
    std::string dir = directory();
    return (!p.empty() && p[0] == '/') || dir.empty() ? p : dir + "/" + p;
}

// The length test makes the index of the separator valid and leaves at least one character after
// it. The separator test keeps "/home/proj2/a.frm" from counting as inside "/home/proj".
std::string Project::WrittenPath(const std::string& path) const {
    std::string dir = directory();
    if (dir.empty() || path.size() <= dir.size() + 1 || !StartsWithNoCase(path, dir) ||
        path[dir.size()] != '/')
        return path;
    std::string rel = path.substr(dir.size() + 1);
    for (char& c : rel)
        if (c == '/')
            c = '\\';
    return rel;
}

// Without a file line, a .vbp takes its first one after the last Reference= or Object= line, or
// after a Type= line at the very top. Type, Reference, Name gives 2, just before Name; with none
// of these keys, and in an empty VB3 list, the result is 0.
std::size_t Project::InsertionPoint() const {
    if (!fileLines_.empty())
        return fileLines_.back() + 1;
    if (format_ == ProjectFormat::Vbp) {
        const std::size_t end = SectionStart();
        std::size_t after = 0;
        for (std::size_t i = 0; i < end; ++i) {
            auto kv = SplitKey(lines_[i].text);
            if (!kv)
                continue;
            if (EqualsNoCase(kv->key, "Reference") || EqualsNoCase(kv->key, "Object") ||
                (i == 0 && EqualsNoCase(kv->key, "Type")))
                after = i + 1;
        }
        return after;
    }
    return 0;
}

// The path goes through WrittenPath and then ResolvedPath, the same way a loaded line is resolved,
// so the two can be compared. A match returns the existing entry before anything is changed.
ProjectFile Project::AddFile(const std::string& path, std::string name) {
    ProjectFile f;
    f.path = WrittenPath(path);
    f.resolvedPath = ResolvedPath(f.path);
    for (const ProjectFile& existing : files_)
        if (EqualsNoCase(existing.resolvedPath, f.resolvedPath))
            return existing;

    f.kind = KindOfExtension(f.path);
    std::string text;
    if (format_ == ProjectFormat::Mak) {
        text = f.path;
        f.displayName = std::string(FileNamePart(f.path));
    } else {
        switch (f.kind) {
        case FileKind::Form:
            f.key = "Form";
            break;
        case FileKind::Module:
            f.key = "Module";
            break;
        case FileKind::Class:
            f.key = "Class";
            break;
        case FileKind::Other:
            f.key = std::string(OtherKey(f.path));
            break;
        }
        // Only these two kinds write a name into the line; for the others, and in a VB3 list, the
        // `name` argument has no effect.
        if (f.kind == FileKind::Module || f.kind == FileKind::Class) {
            f.displayName = name.empty() ? StemOf(f.path) : std::move(name);
            text = f.key + "=" + f.displayName + "; " + f.path;
        } else {
            f.displayName = std::string(FileNamePart(f.path));
            text = f.key + "=" + f.path;
        }
    }

    std::size_t at = InsertionPoint();
    std::string end = eol_;
    if (at > 0 && at == lines_.size() && lines_[at - 1].end.empty()) {
        EndLine(lines_[at - 1], eol_); // the file ended without one: so does it still
        end.clear();
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), TextLine{text, end});
    // The slot is the number of file lines above the new one. With fileLines_ {1, 2},
    // InsertionPoint gives 3 and the slot is 2, the end of the list.
    std::size_t slot = 0;
    while (slot < fileLines_.size() && fileLines_[slot] < at)
        ++slot;
    // Indexes at or below the insertion move down by one. This comes before the new index is
    // added, which would otherwise be shifted as well.
    for (std::size_t& l : fileLines_)
        if (l >= at)
            ++l;
    files_.insert(files_.begin() + static_cast<std::ptrdiff_t>(slot), f);
    fileLines_.insert(fileLines_.begin() + static_cast<std::ptrdiff_t>(slot), at);
    changed_ = true;
    return f;
}

} // namespace tk::ide
