#include "check/form_checks.h"

#include <map>
#include <optional>
#include <set>

#include "check/code_checks.h"
#include "files/path.h"
#include "ide/model/form_file.h"
#include "text/strings.h"

namespace tk::check {

namespace {

using ide::FormControl;
using ide::FormFile;
using ide::PropertyBag;

long LinesIn(std::string_view text) {
    long n = 0;
    for (char c : text)
        n += c == '\n';
    return n + (!text.empty() && text.back() != '\n');
}

// "name.frx":0000 or NAME.FRX:0000; the companion's name and the offset.
struct FrxReference {
    std::string name;
    unsigned long offset;
};

std::optional<FrxReference> FrxOf(std::string_view raw) {
    std::size_t colon = raw.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    std::string_view name = raw.substr(0, colon);
    std::string_view hex = TrimView(raw.substr(colon + 1));
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    if (!EndsWith(UCase(name), ".FRX") || hex.empty() || hex.size() > 8 ||
        hex.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
        return std::nullopt;
    return FrxReference{std::string(name), std::stoul(std::string(hex), nullptr, 16)};
}

class FrxChecker {
public:
    FrxChecker(FileSystem& files, std::string formDir, const std::string& file,
               std::vector<Finding>& out)
        : files_(files), formDir_(std::move(formDir)), file_(file), out_(out) {}

    void Bag(const PropertyBag& bag) {
        // Groups nest as deep as the parser allows, which is bounded.
        for (const ide::FormProperty* p : bag.properties())
            if (auto ref = FrxOf(p->raw()))
                Reference(*ref, p->line());
        for (const ide::PropertyGroup* g : bag.groups())
            Bag(*g);
    }

private:
    void Reference(const FrxReference& ref, long line) {
        std::string path = files_.Resolve(JoinPath(formDir_, ToSlashes(ref.name)));
        auto known = sizes_.find(path);
        if (known == sizes_.end()) {
            std::optional<std::uint64_t> size;
            if (files_.IsRegularFile(path)) {
                try {
                    size = files_.Open(path, OpenMode::Read)->Size();
                } catch (const std::exception&) {
                }
            }
            known = sizes_.emplace(path, size).first;
        }
        if (!known->second) {
            out_.push_back(
                {file_, line, Severity::Error, "frx-missing", ref.name + " does not exist"});
        } else if (ref.offset >= *known->second) {
            out_.push_back({file_, line, Severity::Error, "frx-offset",
                            "offset " + std::to_string(ref.offset) + " lies past the end of " +
                                ref.name + " (" + std::to_string(*known->second) + " bytes)"});
        }
    }

    FileSystem& files_;
    std::string formDir_;
    const std::string& file_;
    std::vector<Finding>& out_;
    std::map<std::string, std::optional<std::uint64_t>> sizes_;
};

void CheckNames(const std::vector<FormControl*>& controls, const std::string& file,
                std::vector<Finding>& out) {
    std::map<std::string, std::vector<FormControl*>> byName;
    for (FormControl* c : controls)
        byName[UCase(c->name())].push_back(c);
    for (const auto& [upper, group] : byName) {
        if (group.size() < 2)
            continue;
        bool anyIndex = false;
        for (FormControl* c : group)
            anyIndex = anyIndex || c->index().has_value();
        std::map<int, FormControl*> indexes;
        for (std::size_t i = 0; i < group.size(); ++i) {
            FormControl* c = group[i];
            std::optional<int> index = c->index();
            if (!anyIndex) {
                if (i > 0)
                    out.push_back(
                        {file, c->line(), Severity::Error, "duplicate-name",
                         "a second control named " + c->name() + " (the first is on line " +
                             std::to_string(group[0]->line()) + ") and neither has an Index"});
            } else if (!index) {
                out.push_back({file, c->line(), Severity::Error, "missing-index",
                               "control array element " + c->name() + " has no Index"});
            } else if (auto [it, added] = indexes.emplace(*index, c); !added) {
                out.push_back({file, c->line(), Severity::Error, "duplicate-index",
                               c->name() + "(" + std::to_string(*index) + ") is already on line " +
                                   std::to_string(it->second->line())});
            }
        }
    }
}

} // namespace

void CheckForm(FileSystem& files, const std::string& path, const std::string& bytes,
               const std::string& file, std::vector<Finding>& out, bool orphans) {
    FormFile form = FormFile::Parse(bytes);
    for (const ide::FormWarning& w : form.warnings()) {
        bool stop =
            form.stoppedAt() && *form.stoppedAt() == w.line && &w == &form.warnings().back();
        out.push_back({file, w.line, stop ? Severity::Error : Severity::Warning,
                       stop ? "form-parse" : "form-line", w.message});
    }
    std::vector<FormControl*> controls = form.controls();
    FrxChecker frx(files, DirectoryOf(path), file, out);
    std::set<std::string> names;
    for (FormControl* c : controls) {
        frx.Bag(*c);
        if (!c->isForm())
            names.insert(UCase(c->name()));
    }
    CheckNames(controls, file, out);
    // After a stop nothing is read as code: the procedures are not known.
    if (form.stoppedAt())
        return;
    std::string after = form.AttributeText() + form.CodeText();
    long first = LinesIn(bytes) - LinesIn(after) + 1;
    CheckCode(after, first, file, orphans ? &names : nullptr, out, true);
}

} // namespace tk::check
