#include "check/form_checks.h"

#include <algorithm>
#include <map>
#include <optional>

#include "check/code_checks.h"
#include "check/form_scan.h"
#include "files/path.h"
#include "text/strings.h"

namespace tk::check {

namespace {

class FrxChecker {
public:
    FrxChecker(FileSystem& files, std::string formDir, const std::string& file,
               std::vector<Finding>& out)
        : files_(files), formDir_(std::move(formDir)), file_(file), out_(out) {}

    void Reference(const FrxUse& ref) {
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
                {file_, ref.line, Severity::Error, "frx-missing", ref.name + " does not exist"});
        } else if (ref.offset >= *known->second) {
            out_.push_back({file_, ref.line, Severity::Error, "frx-offset",
                            "offset " + std::to_string(ref.offset) + " lies past the end of " +
                                ref.name + " (" + std::to_string(*known->second) + " bytes)"});
        }
    }

private:
    FileSystem& files_;
    std::string formDir_;
    const std::string& file_;
    std::vector<Finding>& out_;
    std::map<std::string, std::optional<std::uint64_t>> sizes_;
};

void CheckNames(const ControlTable& blocks, const std::string& file, std::vector<Finding>& out) {
    using Id = ControlTable::Id;
    // Name by name in the order of their upper-case spellings.
    std::vector<std::pair<std::string, Id>> shared;
    for (Id first : blocks.SharedNames())
        shared.emplace_back(UCase(blocks.name(first)), first);
    std::sort(shared.begin(), shared.end());
    for (const auto& [upper, first] : shared) {
        bool anyIndex = false;
        for (Id c = first; c != ControlTable::kNone; c = blocks.NextOfName(c))
            anyIndex = anyIndex || blocks.index(c).has_value();
        std::map<int, Id> indexes;
        for (Id c = first; c != ControlTable::kNone; c = blocks.NextOfName(c)) {
            std::string name(blocks.name(c));
            std::optional<int> index = blocks.index(c);
            if (!anyIndex) {
                if (c != first)
                    out.push_back({file, blocks.line(c), Severity::Error, "duplicate-name",
                                   "a second control named " + name + " (the first is on line " +
                                       std::to_string(blocks.line(first)) +
                                       ") and neither has an Index"});
            } else if (!index) {
                out.push_back({file, blocks.line(c), Severity::Error, "missing-index",
                               "control array element " + name + " has no Index"});
            } else if (auto [it, added] = indexes.emplace(*index, c); !added) {
                out.push_back({file, blocks.line(c), Severity::Error, "duplicate-index",
                               name + "(" + std::to_string(*index) + ") is already on line " +
                                   std::to_string(blocks.line(it->second))});
            }
        }
    }
}

} // namespace

void CheckForm(FileSystem& files, const std::string& path, std::string_view bytes,
               const std::string& file, std::vector<Finding>& out, bool orphans) {
    FormScan form = ScanForm(bytes);
    for (std::size_t i = 0; i < form.warnings.size(); ++i) {
        const ide::FormWarning& w = form.warnings[i];
        bool stop = form.stopped && i + 1 == form.warnings.size();
        out.push_back({file, w.line, stop ? Severity::Error : Severity::Warning,
                       stop ? "form-parse" : "form-line", w.message});
    }
    FrxChecker frx(files, DirectoryOf(path), file, out);
    for (const FrxUse& use : form.frx)
        frx.Reference(use);
    CheckNames(form.blocks, file, out);
    // After a stop nothing is read as code: the procedures are not known.
    if (form.stopped)
        return;
    CheckCode(bytes.substr(form.codeAt), form.codeLine, file, orphans ? &form.blocks : nullptr, out,
              true);
}

} // namespace tk::check
