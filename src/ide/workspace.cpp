/*
 * Keeps a project's files in memory as entries, hands out their code and form designs for editing,
 * and writes them back. Loading turns the project's file list into entries and an index by
 * upper-cased name. Code goes in and out with CR LF line ends, and the file's own line end is put
 * back for storing. A design object edits the same form model that saving reads. A file's stamp is
 * taken when it is loaded and after it is written; if the file's stamp differs later, writing
 * raises instead of replacing it.
 */
#include "ide/workspace.h"

#include <functional>
#include <optional>
#include <unordered_map>

#include "files/file_system.h"
#include "files/path.h"
#include "ide/model/form_file.h"
#include "ide/model/project.h"
#include "ide/model/project_loader.h"
#include "ide/model/property_value.h"
#include "text/basic_error.h"
#include "text/basic_lines.h"
#include "text/strings.h"
#include "text/text.h"

namespace tk::ide {

namespace {

// The largest form a workspace opens for design (a listing reads any).
constexpr std::uint64_t kLargestOpenedForm = std::uint64_t{32} << 20;

[[noreturn]] void NoSuchMember(const std::string& name) {
    Raise(err::NoSuchPropertyOrMethod, "Object doesn't support this property or method: " + name);
}

// Code windows show lines ending in CR LF, whatever the file uses.
std::string ToCrLf(std::string_view text) {
    // A lone CR, a lone LF and the pair each count as one line end, so "a\rb\nc\r\n" becomes three
    // lines ended by CR LF. The reserve leaves room for one added byte in sixteen before the
    // string must grow.
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Puts the file's own line end back into text from a code window: with LF as the end, "a\r\nb"
// becomes "a\nb". For a CR LF file the text is already right.
std::string FromCrLf(std::string_view text, const std::string& eol) {
    return eol == "\r\n" ? std::string(text) : ReplaceAll(text, "\r\n", eol);
}

// Properties every windowed control has even when its file leaves them
// out, with the value the IDE gives them then.
std::optional<std::string> DefaultValue(const FormControl& c, const std::string& name) {
    // An empty optional means the type lacks the property, which property() and setProperty() turn
    // into an error; an empty string is a real value. A Label without BackStyle reads "1", while a
    // TextBox has none. Tag is tested first because the early returns for Menu and Timer would
    // otherwise hide it.
    std::string type(c.typeName());
    bool menu = EqualsNoCase(type, "Menu");
    bool timer = EqualsNoCase(type, "Timer");
    if (EqualsNoCase(name, "Tag"))
        return std::string();
    if (menu) {
        if (EqualsNoCase(name, "Caption"))
            return std::string();
        if (EqualsNoCase(name, "HelpContextID"))
            return std::string("0");
        return std::nullopt;
    }
    if (timer)
        return std::nullopt;
    if (EqualsNoCase(name, "HelpContextID") || EqualsNoCase(name, "WhatsThisHelpID"))
        return std::string("0");
    if (EqualsNoCase(name, "Appearance"))
        return std::string("1");
    if (EqualsNoCase(name, "Caption")) {
        static const char* captioned[] = {"Form",         "Label",   "CommandButton", "CheckBox",
                                          "OptionButton", "Frame",   "SSCommand",     "SSCheck",
                                          "SSOption",     "SSFrame", "SSPanel",       "Data"};
        for (const char* k : captioned)
            if (EqualsNoCase(type, k))
                return std::string();
        return std::nullopt;
    }
    if (EqualsNoCase(name, "BackStyle")) {
        if (EqualsNoCase(type, "Label") || EqualsNoCase(type, "Shape"))
            return std::string("1");
        return std::nullopt;
    }
    return std::nullopt;
}

bool TypeIs(const FormControl& c, std::initializer_list<const char*> types) {
    for (const char* t : types)
        if (EqualsNoCase(c.typeName(), t))
            return true;
    return false;
}

// Menus and lines have no Left/Top/Width/Height (a line has X1 ... Y2).
bool HasGeometry(const FormControl& c) {
    return !TypeIs(c, {"Menu", "Line"});
}

// Controls that draw no text have no font.
bool HasFont(const FormControl& c) {
    return !TypeIs(c, {"Menu", "Line", "Timer", "Shape", "Image", "CommonDialog"});
}

// Singles out the four names that are read and written as numbers through the control's geometry
// and not as property text.
std::optional<Edge> EdgeNamed(const std::string& name) {
    if (EqualsNoCase(name, "Left"))
        return Edge::Left;
    if (EqualsNoCase(name, "Top"))
        return Edge::Top;
    if (EqualsNoCase(name, "Width"))
        return Edge::Width;
    if (EqualsNoCase(name, "Height"))
        return Edge::Height;
    return std::nullopt;
}

// Presents a form model as the design that the windows and add-ins work on. It holds only
// references, so the model and the callback must outlive it. Because the callback is the
// workspace's own member, one installed later reaches designs that exist already.
class ModelDesignForm : public DesignForm {
public:
    ModelDesignForm(FormFile& file, const std::function<void(const std::string&)>& beforeChange)
        : file_(file), beforeChange_(beforeChange) {}

    std::string name() const override {
        return file_.form() ? file_.form()->name() : std::string();
    }
    std::string caption() const override {
        if (!file_.form())
            return {};
        auto c = file_.form()->GetValue("Caption");
        return c ? *c : name();
    }
    // The fallbacks serve a form without a stored size; they equal the Width and Height written in
    // kNewForm.
    int width() const override { return geometry(file_.form(), Edge::Width, 4800); }
    int height() const override { return geometry(file_.form(), Edge::Height, 3600); }

    std::vector<DesignControl> controls() const override {
        std::vector<DesignControl> list;
        for (FormControl* c : file_.controls()) {
            if (c->isForm())
                continue;
            DesignControl d;
            d.name = c->name();
            // -1 marks a control outside any control array, and lookup() reads a negative index
            // the same way.
            d.index = c->index().value_or(-1);
            d.className = c->className();
            // A control directly on the form gets an empty parent; a name here always means
            // another control.
            d.parent = c->parent() && !c->parent()->isForm() ? c->parent()->name() : std::string();
            d.left = geometry(c, Edge::Left, 0);
            d.top = geometry(c, Edge::Top, 0);
            d.width = geometry(c, Edge::Width, 0);
            d.height = geometry(c, Edge::Height, 0);
            // Controls without a Caption show their Text instead, and with neither the caption is
            // empty.
            auto cap = c->GetValue("Caption");
            if (!cap)
                cap = c->GetValue("Text");
            d.caption = cap.value_or(std::string());
            list.push_back(d);
        }
        return list;
    }

    bool hasControl(const std::string& key) const override { return lookup(key) != nullptr; }

    std::string property(const std::string& control, const std::string& n) const override {
        FormControl& c = find(control);
        // The sources are tried in order: the name, the geometry, the value in the file, then the
        // default the type has. A property found in none of them raises.
        if (EqualsNoCase(n, "Name"))
            return c.name();
        if (auto edge = EdgeNamed(n)) {
            if (!HasGeometry(c))
                NoSuchMember(n);
            if (auto v = c.Geometry(*edge))
                return std::to_string(*v);
            // A missing Left or Top reads as 0, but a missing Width or Height raises, as no number
            // would be true of the control.
            if (*edge == Edge::Left || *edge == Edge::Top)
                return "0";
            NoSuchMember(n);
        }
        if (auto v = c.GetValue(n))
            return *v;
        if (auto d = DefaultValue(c, n))
            return *d;
        NoSuchMember(n);
    }

    void setProperty(const std::string& control, const std::string& n,
                     const std::string& value) override {
        FormControl& c = find(control);
        // Called before anything is altered, with the form's present name, so the listener can
        // still take the old state, for instance through formBytes(). It runs ahead of the checks,
        // so a change refused below has been announced too.
        if (beforeChange_)
            beforeChange_(name());
        if (EqualsNoCase(n, "Name")) {
            c.Rename(value);
            return;
        }
        if (auto edge = EdgeNamed(n)) {
            if (!HasGeometry(c))
                NoSuchMember(n);
            auto v = ParseNumber(value);
            if (!v)
                Raise(err::InvalidPropertyValue, "Invalid property value");
            c.SetGeometry(*edge, *v);
            return;
        }
        // A property may be set when the file holds it or the type has a default for it; other
        // names are refused so that no unknown property gets into the file.
        if (!c.GetValue(n) && !DefaultValue(c, n))
            NoSuchMember(n);
        c.SetValue(n, value);
    }

    std::string fontProperty(const std::string& control, const std::string& member) const override {
        FormControl& c = find(control);
        if (!HasFont(c))
            NoSuchMember("Font");
        auto v = c.Font().Get(member);
        if (!v)
            NoSuchMember(member);
        return *v;
    }

    void setFontProperty(const std::string& control, const std::string& member,
                         const std::string& value) override {
        FormControl& c = find(control);
        if (beforeChange_)
            beforeChange_(name());
        // The font is tested before Font() is called, so a control that draws no text never has
        // one asked of it.
        if (!HasFont(c))
            NoSuchMember("Font");
        if (!c.Font().Set(member, value))
            NoSuchMember(member);
    }

    std::vector<std::string> propertyLines(const std::string& control) const override {
        FormControl& c = find(control);
        // After the name come only the properties the model holds; defaults that property() would
        // supply are not listed.
        std::vector<std::string> lines{"(Name) = " + c.name()};
        for (const FormProperty* p : c.properties())
            lines.push_back(p->name() + " = " + p->Value());
        return lines;
    }

private:
    static int geometry(const FormControl* c, Edge e, int fallback) {
        if (!c)
            return fallback;
        auto v = c->Geometry(e);
        return v ? static_cast<int>(*v) : fallback;
    }

    FormControl* lookup(const std::string& key) const {
        // The empty key stands for the form itself.
        if (key.empty())
            return file_.form();
        std::string name;
        int index = -1;
        if (!ParseControlKey(key, name, index))
            return nullptr;
        // A key without an index looks up by name alone; one with an index must match that element
        // of the array.
        return index < 0 ? file_.Find(name) : file_.Find(name, index);
    }

    // Unlike lookup(), never returns without a control: a malformed key and an unknown name both
    // raise here.
    FormControl& find(const std::string& control) const {
        FormControl* c = lookup(control);
        if (!c)
            Raise(err::SubscriptOutOfRange, "No control named " + control);
        return *c;
    }

    FormFile& file_;
    const std::function<void(const std::string&)>& beforeChange_;
};

// One file of the project. A form has form and design set, while a module uses attributes, code
// and eol. A form entry with neither pointer set is one that could not be read, or one read for a
// listing.
struct Entry {
    ProjectItem item;
    std::unique_ptr<FormFile> form; // on the heap: the design refers to it
    std::unique_ptr<ModelDesignForm> design;
    // Modules: the leading Attribute lines and the code after them.
    std::string attributes;
    std::string code; // CR LF line ends
    std::string eol = "\r\n";
    // Used for modules only; a form is compared with savedForm instead.
    bool codeChanged = false;
    std::string savedForm;    // the form's bytes as they are on disk
    FileStamp stamp;          // the file as it was read or last written here
    std::size_t controls = 0; // a listing's form: its controls, the form itself not counted
    bool listedForm = false;  // a form read for a listing (its model is gone)
};

// Owns the project and its entries. The designs refer to its beforeChange_ member, so an object
// holding designs must stay at one address. Entry pointers and references hold only until the next
// add(), which may move the vector's elements; the design pointers given out stay valid, since
// they point to the heap.
class FileWorkspace : public Workspace {
public:
    FileWorkspace(FileSystem& files, std::optional<Project> project)
        : files_(files), project_(std::move(project)) {}

    // Loads for a listing only: each file's model is dropped once its name,
    // warnings and number of controls are known.
    ProjectListing list() {
        // Must be set before load(), which then takes no stamps, skips the size limit and drops
        // each model after counting.
        listing_ = true;
        load();
        ProjectListing out;
        out.title = title();
        for (const Entry& e : entries_) {
            ProjectListing::Item item{e.item, std::nullopt};
            // The first file of that name, as form() finds it, when a form.
            if (const Entry* first = find(e.item.name); first && first->listedForm)
                item.controls = first->controls;
            out.items.push_back(std::move(item));
        }
        out.warnings = warnings_;
        return out;
    }

    void load() {
        if (!project_)
            return;
        if (!listing_)
            projectStamp_ = files_.Stamp(project_->path());
        for (const ProjectFile& f : project_->files())
            loadFile(f);
        // The comparison base is what Save() gives right after loading, so projectUnsaved()
        // reports later changes and not differences in how the file was laid out.
        if (!listing_)
            savedProject_ = project_->Save();
    }

    void addUnsavedForm(std::string_view bytes) {
        Entry e;
        // The empty path marks a form never saved: saveForm() and saveAll() pass it over, and
        // saveItem() needs a path for it. The name must match the one in the form's text.
        e.item = {ItemKind::Form, "Form1", ""};
        e.form = std::make_unique<FormFile>(FormFile::Parse(bytes));
        e.design = std::make_unique<ModelDesignForm>(*e.form, beforeChange_);
        add(std::move(e));
    }

    std::string projectPath() const override { return project_ ? project_->path() : std::string(); }
    std::string title() const override {
        return project_ ? project_->name() : std::string("Project1");
    }

    std::vector<ProjectItem> items() const override {
        std::vector<ProjectItem> list;
        for (const auto& e : entries_)
            list.push_back(e.item);
        return list;
    }

    std::string code(const std::string& name) const override {
        const Entry& e = entry(name);
        if (e.form)
            return ToCrLf(e.form->CodeText());
        return e.code;
    }

    void setCode(const std::string& name, const std::string& text) override {
        Entry& e = entry(name);
        // Both sides have CR LF ends here, so handing back the text that code() gave does not mark
        // the entry as changed.
        if (code(name) == text)
            return;
        if (e.form) {
            e.form->SetCodeText(FromCrLf(text, e.form->lineEnd()));
        } else {
            e.code = text;
            e.codeChanged = true;
        }
    }

    DesignForm* form(const std::string& name) override {
        // Gives null, and does not raise, for an unknown name, a module or a form that could not
        // be read.
        Entry* e = find(name);
        return e && e->form ? e->design.get() : nullptr;
    }

    void saveForm(const std::string& name) override {
        Entry& e = entry(name);
        if (!e.form || e.item.path.empty())
            return;
        if (unsaved(e))
            write(e);
    }

    void saveAll() override {
        // A file changed by another program makes write() raise, which ends the loop; the entries
        // after it and the project are then not written.
        for (auto& e : entries_)
            if (!e.item.path.empty() && unsaved(e))
                write(e);
        saveProject();
    }

    std::vector<ProjectItem> unsavedItems() const override {
        std::vector<ProjectItem> out;
        for (const auto& e : entries_)
            if (e.item.kind != ItemKind::Other && unsaved(e))
                out.push_back(e.item);
        return out;
    }

    // Compares whole texts, so a change that has been taken back no longer counts as unsaved.
    bool projectUnsaved() const override { return project_ && project_->Save() != savedProject_; }

    void saveItem(const std::string& name, const std::string& path) override {
        Entry& e = entry(name);
        if (e.item.kind == ItemKind::Other)
            return;
        if (e.item.path.empty()) {
            if (path.empty())
                Raise(err::BadFileNameOrNumber, name + " has never been saved");
            e.item.path = path;
            // Taking the stamp now makes the check in write() pass for a file that already exists
            // at the chosen path.
            e.stamp = files_.Stamp(path); // the file dialog asked about an old one
        }
        write(e);
    }

    void saveProject() override {
        if (!projectUnsaved())
            return;
        // Tested before the replacement; allowProjectOverwrite() takes a fresh stamp to let the
        // next save through.
        if (projectChangedOnDisk())
            refuseChanged(project_->path());
        std::string bytes = project_->Save();
        files_.ReplaceFile(project_->path(), bytes);
        savedProject_ = bytes;
        projectStamp_ = files_.Stamp(project_->path());
    }

    std::string addFile(const std::string& path) override {
        if (!project_)
            Raise(err::PathFileAccessError, "Save the project before adding files to it");
        // Paths are compared in resolved form, so adding a file the project already has returns
        // its existing name and adds nothing.
        std::string resolved = files_.Resolve(path);
        for (const auto& e : entries_)
            if (e.item.path == resolved)
                return e.item.name;
        ProjectFile f = project_->AddFile(resolved);
        saveProject();
        loadFile(f);
        return entries_.back().item.name;
    }

    std::vector<std::string> warnings() const override { return warnings_; }

    void setBeforeDesignChange(std::function<void(const std::string&)> f) override {
        beforeChange_ = std::move(f);
    }

    std::vector<ProjectItem> changedOnDisk() const override {
        std::vector<ProjectItem> out;
        for (const auto& e : entries_)
            if (changed(e))
                out.push_back(e.item);
        return out;
    }

    bool changedOnDisk(const std::string& name) const override { return changed(entry(name)); }

    void reloadItem(const std::string& name) override {
        Entry& e = entry(name);
        if (e.item.path.empty() || e.item.kind == ItemKind::Other)
            return;
        // Taken before reading, so a change that lands during the read leaves the file differing
        // from this stamp and is noticed later. It is stored only at the end: when reading raises,
        // the old stamp stays and the file still counts as changed.
        FileStamp stamp = files_.Stamp(e.item.path);
        if (e.item.kind == ItemKind::Form) {
            if (!e.form)
                return;
            *e.form = LoadForm(files_, e.item.path); // raises, the form stays as it was
            e.savedForm = e.form->Save();
        } else {
            std::string bytes = LoadText(files_, e.item.path);
            // The attributes, the code and the line end are all renewed from the file, and edits
            // not yet saved are replaced.
            splitModule(bytes, e);
            e.codeChanged = false;
        }
        e.stamp = stamp;
    }

    void allowOverwrite(const std::string& name) override {
        Entry& e = entry(name);
        // Accepts the file as it is on disk at this moment. If it changes once more before the
        // save, write() refuses again.
        e.stamp = files_.Stamp(e.item.path);
    }

    bool projectChangedOnDisk() const override {
        return project_ && !project_->path().empty() &&
               files_.Stamp(project_->path()) != projectStamp_;
    }
    void allowProjectOverwrite() override {
        if (project_)
            projectStamp_ = files_.Stamp(project_->path());
    }

    std::string formBytes(const std::string& name) const override {
        // Together with restoreForm() this gives a snapshot of a form and a way back to it; a
        // module gives an empty string.
        const Entry& e = entry(name);
        return e.form ? e.form->Save() : std::string();
    }

    void restoreForm(const std::string& name, const std::string& bytes) override {
        Entry& e = entry(name);
        // Assigned into the existing object, since the design holds a reference to it. savedForm
        // is not touched, so a form with a path that goes back to its saved bytes counts as saved
        // again.
        if (e.form)
            *e.form = FormFile::Parse(bytes);
    }

private:
    bool changed(const Entry& e) const {
        // Unsaved entries have no file to compare, and a listing took no stamps, so neither is
        // ever reported.
        if (e.item.path.empty() || e.item.kind == ItemKind::Other || listing_)
            return false;
        if (e.item.kind == ItemKind::Form && !e.form)
            return false;
        return files_.Stamp(e.item.path) != e.stamp;
    }

    [[noreturn]] static void refuseChanged(const std::string& path) {
        Raise(err::PathFileAccessError,
              FileNameOf(path) + " has been changed by another program since it was read; it was "
                                 "not written over");
    }

    static bool unsaved(const Entry& e) {
        // A form that could not be read: nothing of it is known to write.
        if (e.item.kind == ItemKind::Form && !e.form)
            return false;
        // A form with a path is unsaved when its bytes differ from those last loaded or written,
        // so undoing an edit clears the state. A form without a path has no such bytes, and the
        // model's own changed flag decides.
        if (e.form)
            return e.item.path.empty() ? e.form->changed() : e.form->Save() != e.savedForm;
        return e.codeChanged;
    }

    void write(Entry& e) {
        // The order matters: the check must come before the replacement, and the new stamp after
        // it, or the next save would take this program's own write for a foreign one.
        if (changed(e))
            refuseChanged(e.item.path);
        if (e.form) {
            std::string bytes = e.form->Save();
            files_.ReplaceFile(e.item.path, bytes);
            e.savedForm = std::move(bytes);
        } else {
            // The attributes go back with the bytes they were read with; only the code needs its
            // line ends converted.
            files_.ReplaceFile(e.item.path, e.attributes + FromCrLf(e.code, e.eol));
            e.codeChanged = false;
        }
        e.stamp = files_.Stamp(e.item.path);
    }

    void loadFile(const ProjectFile& f) {
        Entry e;
        e.item.path = f.resolvedPath;
        // Taken before the file is read, so that a change during loading shows up as a difference
        // afterwards.
        if (!listing_ && f.kind != FileKind::Other)
            e.stamp = files_.Stamp(f.resolvedPath);
        if (f.kind != FileKind::Other && f.path.empty()) {
            // Such an entry only leaves a warning and is not added to the list.
            warnings_.push_back("line " + std::to_string(f.line) + ": " + f.key +
                                " entry names no file");
            return;
        }
        // An entry that cannot be read is listed with a warning; the rest of
        // the project loads all the same.
        auto unreadable = [&](const BasicError& err) {
            warnings_.push_back(FileNameOf(f.resolvedPath) + ": cannot be read (" +
                                err.description() + ")");
        };
        switch (f.kind) {
        case FileKind::Form: {
            e.item.kind = ItemKind::Form;
            // The file's stem serves as the name until the form has been read, and remains the
            // name of an unreadable one, which is still listed.
            e.item.name = StemOf(f.resolvedPath);
            // A form's model and designer take some fifteen times its size:
            // a huge one is refused before the wait, naming its size.
            if (!listing_ && e.stamp.size > kLargestOpenedForm)
                Raise(err::OutOfMemory, FileNameOf(f.resolvedPath) + " is " +
                                            std::to_string(e.stamp.size / (1024 * 1024)) +
                                            " MB: a form over " +
                                            std::to_string(kLargestOpenedForm / (1024 * 1024)) +
                                            " MB is too large to open");
            try {
                e.form = std::make_unique<FormFile>(LoadForm(files_, f.resolvedPath));
            } catch (const BasicError& err) {
                unreadable(err);
                break;
            }
            for (const auto& w : e.form->warnings())
                warnings_.push_back(FileNameOf(f.resolvedPath) + ":" + std::to_string(w.line) +
                                    ": " + w.message);
            if (e.form->form())
                e.item.name = e.form->form()->name();
            // The design refers to the heap object behind e.form, so moving the entry into the
            // vector later leaves that reference good.
            e.design = std::make_unique<ModelDesignForm>(*e.form, beforeChange_);
            if (listing_) {
                e.controls = e.design->controls().size();
                e.listedForm = true;
                // The design goes first because it refers to the form; freeing both here means a
                // listing holds one form's model at a time.
                e.design.reset();
                e.form.reset();
                break;
            }
            e.savedForm = e.form->Save();
            break;
        }
        case FileKind::Module:
        case FileKind::Class: {
            e.item.kind = f.kind == FileKind::Module ? ItemKind::Module : ItemKind::Class;
            // Stays empty when reading fails, so the module is still added, with a warning and no
            // code.
            std::string bytes;
            try {
                bytes = LoadText(files_, f.resolvedPath);
            } catch (const BasicError& err) {
                unreadable(err);
            }
            splitModule(bytes, e);
            std::string named = moduleName(e.attributes);
            // The project's own name for the module comes first, then the one in its VB_Name
            // attribute, then the file's stem.
            e.item.name = !f.displayName.empty() && f.key != "" ? f.displayName
                          : !named.empty()                      ? named
                                                                : StemOf(f.resolvedPath);
            if (listing_) {
                // clear() alone would keep the memory, and a listing needs only the names.
                e.attributes.clear();
                e.attributes.shrink_to_fit();
                e.code.clear();
                e.code.shrink_to_fit();
            }
            break;
        }
        case FileKind::Other:
            e.item.kind = ItemKind::Other;
            e.item.name = f.displayName;
            break;
        }
        add(std::move(e));
    }

    // Leading lines up to the last "Attribute" line (and a VERSION/BEGIN
    // header of classes) stay out of the code window.
    static void splitModule(const std::string& bytes, Entry& e) {
        std::size_t pos = 0, cut = 0;
        // One CR LF anywhere makes the whole file count as CR LF, and so does a file with no LF at
        // all; only a file whose LFs all stand alone keeps "\n".
        bool sawCr = bytes.find("\r\n") != std::string::npos;
        e.eol = sawCr || bytes.find('\n') == std::string::npos ? "\r\n" : "\n";
        // A class file opens with a header whose lines are kept out of the code up to its END
        // line. For "VERSION 1.0 CLASS", "BEGIN", "END", "Attribute VB_Name ...", "Option
        // Explicit", the code starts at the last of these.
        bool inHeader = StartsWith(bytes, "VERSION ");
        while (pos < bytes.size()) {
            LineSpan span = BasicLineAt(bytes, pos);
            std::string_view line(bytes.data() + span.begin, span.end - span.begin);
            if (StartsWith(line, "Attribute ") || inHeader) {
                // cut moves past each line taken, so text and line end both go to the attributes,
                // and attributes plus code cover the file without a gap.
                cut = span.next;
                if (inHeader && (line == "END" || StartsWith(line, "END ")))
                    inHeader = false;
            } else {
                break;
            }
            pos = span.next;
        }
        e.attributes = bytes.substr(0, cut);
        e.code = ToCrLf(std::string_view(bytes).substr(cut));
    }

    static std::string moduleName(const std::string& attributes) {
        std::size_t at = attributes.find("Attribute VB_Name = \"");
        if (at == std::string::npos)
            return {};
        // 21 is the length of the searched text including its opening quote, so the name starts
        // here and runs to the next quote. Without a closing quote the name is empty.
        at += 21;
        std::size_t end = attributes.find('"', at);
        return end == std::string::npos ? std::string() : attributes.substr(at, end - at);
    }

    void add(Entry e) {
        // The index is the position the entry is about to get, so this must come before push_back.
        // A later entry of the same name stays in the list but cannot be reached by name.
        byName_.emplace(UCase(e.item.name), entries_.size()); // the first of a name wins
        entries_.push_back(std::move(e));
    }

    Entry* find(const std::string& name) {
        auto it = byName_.find(UCase(name));
        return it == byName_.end() ? nullptr : &entries_[it->second];
    }

    Entry& entry(const std::string& name) {
        if (Entry* e = find(name))
            return *e;
        // Callers that accept an unknown name use find(), which gives null instead.
        Raise(err::SubscriptOutOfRange, "No module named " + name);
    }
    const Entry& entry(const std::string& name) const {
        // Shares the lookup of the other overload; nothing is modified on the way.
        return const_cast<FileWorkspace*>(this)->entry(name);
    }

    FileSystem& files_;
    std::optional<Project> project_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> byName_; // upper-cased name -> entry
    std::vector<std::string> warnings_;
    bool listing_ = false;
    std::string savedProject_; // the project file's bytes as they are on disk
    FileStamp projectStamp_;
    std::function<void(const std::string&)> beforeChange_;
};

// The text of a new form. Its name, Form1, appears in the Begin line and in VB_Name and must stay
// equal to the name addUnsavedForm() gives the entry.
constexpr const char* kNewForm = "VERSION 4.00\r\n"
                                 "Begin VB.Form Form1 \r\n"
                                 "   Caption         =   \"Form1\"\r\n"
                                 "   ClientHeight    =   3195\r\n"
                                 "   ClientLeft      =   1140\r\n"
                                 "   ClientTop       =   1515\r\n"
                                 "   ClientWidth     =   4680\r\n"
                                 "   Height          =   3600\r\n"
                                 "   Left            =   1080\r\n"
                                 "   LinkTopic       =   \"Form1\"\r\n"
                                 "   ScaleHeight     =   3195\r\n"
                                 "   ScaleWidth      =   4680\r\n"
                                 "   Top             =   1170\r\n"
                                 "   Width           =   4800\r\n"
                                 "End\r\n"
                                 "Attribute VB_Name = \"Form1\"\r\n"
                                 "Attribute VB_Creatable = False\r\n"
                                 "Attribute VB_Exposed = False\r\n";

} // namespace

std::unique_ptr<Workspace> OpenWorkspace(FileSystem& files, const std::string& path) {
    auto ws = std::make_unique<FileWorkspace>(files, LoadProject(files, path));
    ws->load();
    return ws;
}

ProjectListing ListWorkspace(FileSystem& files, const std::string& path) {
    // A local object is enough, because the listing returned holds no designs or references into
    // the workspace.
    FileWorkspace ws(files, LoadProject(files, path));
    return ws.list();
}

std::unique_ptr<Workspace> NewWorkspace(FileSystem& files) {
    // Without a project the path is empty, the title is "Project1", saving the project does
    // nothing and addFile() raises.
    auto ws = std::make_unique<FileWorkspace>(files, std::nullopt);
    ws->addUnsavedForm(kNewForm);
    return ws;
}

} // namespace tk::ide
