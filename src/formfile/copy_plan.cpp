#include "formfile/copy_plan.h"

#include <algorithm>
#include <map>
#include <set>

#include "formfile/form_outline.h"
#include "formfile/line_model.h"
#include "formfile/merge_points.h"
#include "text/strings.h"
#include "text/text.h"

namespace tk {

namespace {

bool Selected(const std::vector<std::string>& selected, const std::string& name) {
    return std::find(selected.begin(), selected.end(), name) != selected.end();
}

// "Command1" -> "Command2", "cmdOK" -> "cmdOK1": the first number past the
// name's own that no name in `taken` (upper case) has.
std::string NextFreeName(const std::string& name, std::set<std::string>& taken) {
    std::size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    std::string base = name.substr(0, digits);
    unsigned long n =
        digits < name.size() && name.size() - digits < 9 ? std::stoul(name.substr(digits)) : 0;
    for (;;) {
        std::string candidate = base + std::to_string(++n);
        if (taken.insert(UCase(candidate)).second)
            return candidate;
    }
}

// The stems as a tree of their upper-case letters, so that whether a name
// begins with one of them is told in one walk along the name, most names
// leaving the tree after a letter or two.
class StemTree {
public:
    explicit StemTree(const std::vector<std::string>& stems) : nodes_(1) {
        for (const std::string& stem : stems) {
            std::size_t at = 0;
            for (char c : stem) {
                const char up = UpperChar(c);
                std::size_t next = Child(at, up);
                if (next == 0) {
                    next = nodes_.size();
                    nodes_[at].children.emplace_back(up, next);
                    nodes_.emplace_back();
                }
                at = next;
            }
            nodes_[at].stemEnds = true;
        }
    }

    bool BeginsAName(std::string_view name) const {
        std::size_t at = 0;
        for (char c : name) {
            if (nodes_[at].stemEnds)
                return true;
            at = Child(at, UpperChar(c));
            if (at == 0)
                return false;
        }
        return nodes_[at].stemEnds;
    }

private:
    struct Node {
        bool stemEnds = false;
        std::vector<std::pair<char, std::size_t>> children;
    };
    // 0 (the root, never a child) when there is none.
    std::size_t Child(std::size_t at, char up) const {
        for (const auto& [letter, child] : nodes_[at].children)
            if (letter == up)
                return child;
        return 0;
    }
    std::vector<Node> nodes_;
};

// The upper-case names of the target's controls (the form left out) that
// begin, in any case, with one of `stems`: only those can clash with a
// copied name or with a free name made from one. The target may be the
// largest file of the run, so its lines are looked at where they lie and
// only the names that matter are kept. The same look finds where a merge
// into the target puts its pieces.
std::set<std::string>
TargetNamesLike(std::string_view formBytes, const std::vector<std::string>& stems,
                MergePoints& points,
                const std::function<void(std::size_t from, std::size_t to)>& onUnchanged) {
    const StemTree tree(stems);
    std::set<std::string> names;
    points = FindMergePoints(
        formBytes,
        [&](std::string_view name) {
            if (tree.BeginsAName(name))
                names.insert(UCase(name));
        },
        onUnchanged);
    return names;
}

bool IsWordChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
           u >= 0xC0;
}

// The new spelling of a word, or nothing when it is not renamed.
const std::string* Renamed(std::string_view word, const NamePairs& renames, std::size_t& cut) {
    for (const auto& [from, to] : renames) {
        if (word.size() < from.size() || !EqualsNoCase(word.substr(0, from.size()), from))
            continue;
        if (word.size() == from.size() || word[from.size()] == '_') {
            cut = from.size();
            return &to;
        }
    }
    return nullptr;
}

} // namespace

CopyPlan PlanCopy(std::string_view sourceBytes, std::string_view targetBytes,
                  const std::vector<std::string>& selected, bool copyMenus, MergePoints* points,
                  const std::function<void(std::size_t from, std::size_t to)>& onUnchanged) {
    const std::vector<OutlineControl> source = OutlineControls(sourceBytes);
    std::vector<std::string> stems;
    for (const OutlineControl& c : source) {
        std::size_t digits = c.name.size();
        while (digits > 0 && c.name[digits - 1] >= '0' && c.name[digits - 1] <= '9')
            --digits;
        stems.push_back(c.name.substr(0, digits));
    }
    CopyPlan plan;
    std::set<std::string> onForm;
    for (const OutlineControl& c : source)
        if (c.depth == 1)
            onForm.insert(c.name);
    std::set<std::string> reported;
    for (const OutlineControl& c : source)
        if (c.depth > 1 && Selected(selected, c.name) && !onForm.count(c.name) &&
            reported.insert(c.name).second)
            plan.leftOut.emplace_back(c.name, c.container);

    MergePoints found;
    const std::set<std::string> targetNames =
        TargetNamesLike(targetBytes, stems, points ? *points : found, onUnchanged);
    std::set<std::string> taken = targetNames;
    std::set<std::string> clashing;
    for (const OutlineControl& c : source) {
        taken.insert(UCase(c.name));
        const bool menu = c.cls == "VB.Menu";
        const std::string& top = c.depth == 1 ? c.name : c.container;
        const bool copied = Selected(selected, top) || (copyMenus && menu);
        if (copied && targetNames.count(UCase(c.name)) && clashing.insert(UCase(c.name)).second)
            plan.clashes.push_back(c.name);
    }
    for (const std::string& name : plan.clashes)
        plan.freeNames.emplace_back(name, NextFreeName(name, taken));
    return plan;
}

void RenameInBlocks(std::string& blocks, const NamePairs& renames) {
    std::string out;
    out.reserve(blocks.size() + 16);
    std::size_t pos = 0;
    while (pos < blocks.size()) {
        std::size_t end = blocks.find("\r\n", pos);
        end = end == std::string::npos ? blocks.size() : end + 2;
        std::string_view line = std::string_view(blocks).substr(pos, end - pos);
        pos = end;
        std::string_view t = TrimView(line);
        if (!StartsWith(t, "Begin ")) {
            out += line;
            continue;
        }
        // "Begin", the class, the name: the name is the third word.
        std::size_t at = line.find("Begin ") + 6;
        at = line.find_first_not_of(' ', at);
        at = line.find(' ', at);
        at = at == std::string_view::npos ? at : line.find_first_not_of(' ', at);
        std::size_t stop = at;
        while (stop != std::string_view::npos && stop < line.size() && IsWordChar(line[stop]))
            ++stop;
        std::size_t cut = 0;
        const std::string* to = at == std::string_view::npos
                                    ? nullptr
                                    : Renamed(line.substr(at, stop - at), renames, cut);
        if (to && cut == stop - at) {
            out += line.substr(0, at);
            out += *to;
            out += line.substr(stop);
        } else {
            out += line;
        }
    }
    blocks = std::move(out);
}

void RenameInCode(std::string& code, const NamePairs& renames) {
    std::string out;
    out.reserve(code.size() + 64);
    bool inString = false, inComment = false;
    for (std::size_t i = 0; i < code.size();) {
        char c = code[i];
        if (c == '\n') {
            inString = inComment = false;
            out += c;
            ++i;
        } else if (inComment) {
            out += c;
            ++i;
        } else if (c == '"') {
            inString = !inString;
            out += c;
            ++i;
        } else if (!inString && c == '\'') {
            inComment = true;
            out += c;
            ++i;
        } else if (!inString && IsWordChar(c) && (i == 0 || !IsWordChar(code[i - 1]))) {
            std::size_t end = i;
            while (end < code.size() && IsWordChar(code[end]))
                ++end;
            std::string_view word = std::string_view(code).substr(i, end - i);
            std::size_t cut = 0;
            if (EqualsNoCase(word, "Rem") && (end == code.size() || code[end] == ' '))
                inComment = true;
            if (const std::string* to = Renamed(word, renames, cut)) {
                out += *to;
                out += word.substr(cut);
            } else {
                out += word;
            }
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    code = std::move(out);
}

void DropStrayCrs(std::string& lines) {
    std::string out;
    out.reserve(lines.size());
    std::size_t pos = 0;
    while (pos < lines.size()) {
        std::size_t end = lines.find("\r\n", pos);
        if (end == std::string::npos) {
            out.append(lines, pos);
            break;
        }
        std::size_t text = end;
        while (text > pos && lines[text - 1] == '\r')
            --text;
        out.append(lines, pos, text - pos);
        out += "\r\n";
        pos = end + 2;
    }
    lines = std::move(out);
}

std::vector<SharedCode> SharedArrayCode(std::string_view formBytes,
                                        const std::vector<std::string>& selected) {
    // Only the blocks placed on the form under a selected name count: their
    // lines are looked at where they lie, the others passed over, so a large
    // form costs one look and no list of its controls.
    std::vector<std::pair<std::string, int>> elements; // upper-case names, each once
    for (const std::string& name : selected)
        if (std::none_of(elements.begin(), elements.end(),
                         [&](const auto& e) { return EqualsNoCase(e.first, name); }))
            elements.emplace_back(UCase(name), 0);
    std::size_t depth = 0, pos = 0;
    int* counted = nullptr; // the selected name of the open block on the form
    bool hasIndex = false;
    auto close = [&] {
        if (counted && hasIndex)
            ++*counted;
        counted = nullptr;
    };
    while (pos < formBytes.size()) {
        std::string_view line = NextFormLine(formBytes, pos);
        if (!MayBeBlockLine(line)) {
            if (depth == 2 && counted) {
                std::string_view scan = line;
                hasIndex = hasIndex || EqualsNoCase(TakePlainWord(scan), "Index");
            }
        } else if (IsBlockStart(line)) {
            if (++depth != 2)
                continue;
            std::string_view name = BlockName(line);
            counted = nullptr;
            for (auto& [upper, n] : elements)
                if (EqualsNoCase(name, upper))
                    counted = &n;
            hasIndex = false;
        } else if (IsBlockEnd(line)) {
            if (depth == 0)
                continue;
            if (depth == 2)
                close();
            if (--depth == 0)
                break;
        } else if (depth == 2 && counted) {
            std::string_view scan = line;
            hasIndex = hasIndex || EqualsNoCase(TakePlainWord(scan), "Index");
        }
    }
    close(); // a block the text ends in
    std::vector<SharedCode> shares;
    for (const std::string& name : selected)
        for (auto& [upper, n] : elements)
            if (EqualsNoCase(name, upper) && n >= 2) {
                shares.push_back({name, n});
                n = 0; // each name once
            }
    return shares;
}

} // namespace tk
