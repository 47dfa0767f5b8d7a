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

// The upper-case names of the target's controls (the form left out) that
// begin, in any case, with one of `stems`: only those can clash with a
// copied name or with a free name made from one. The target may be the
// largest file of the run, so its lines are looked at where they lie, only
// the names that matter are kept, and each is tested against the stems of
// each length at once rather than stem by stem. The same look finds where
// a merge into the target puts its pieces.
std::set<std::string> TargetNamesLike(std::string_view formBytes,
                                      const std::vector<std::string>& stems, MergePoints& points) {
    std::map<std::size_t, std::set<std::string, std::less<>>> byLength;
    for (const std::string& stem : stems)
        byLength[stem.size()].insert(UCase(stem));
    std::set<std::string> names;
    std::string upper;
    // Most names are told apart from every stem by their length or their
    // first letter.
    const std::size_t shortest = byLength.empty() ? 0 : byLength.begin()->first;
    bool firsts[256] = {};
    for (const auto& [length, group] : byLength)
        for (const std::string& stem : group)
            if (!stem.empty())
                firsts[static_cast<unsigned char>(stem[0])] = true;
    points = FindMergePoints(formBytes, [&](std::string_view name) {
        if (byLength.empty() || name.size() < shortest ||
            (shortest > 0 && !firsts[static_cast<unsigned char>(UpperChar(name[0]))]))
            return;
        upper.assign(name);
        for (char& c : upper)
            c = UpperChar(c);
        for (const auto& [length, group] : byLength) {
            if (length > upper.size())
                break;
            if (group.count(std::string_view(upper).substr(0, length))) {
                names.insert(upper);
                break;
            }
        }
    });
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
                  const std::vector<std::string>& selected, bool copyMenus, MergePoints* points) {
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
        TargetNamesLike(targetBytes, stems, points ? *points : found);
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

std::vector<SharedCode> SharedArrayCode(std::string_view formBytes,
                                        const std::vector<std::string>& selected) {
    // Only the blocks placed on the form under a selected name count: their
    // lines are looked at where they lie, the others passed over, so a large
    // form costs one look and no list of its controls.
    std::map<std::string, int> elements;
    for (const std::string& name : selected)
        elements.emplace(UCase(name), 0);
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
        if (IsBlockStart(line)) {
            if (++depth != 2)
                continue;
            std::string_view scan = line;
            TakePlainWord(scan);
            TakePlainWord(scan, "._");
            auto named = elements.find(UCase(TakePlainWord(scan, "._")));
            counted = named == elements.end() ? nullptr : &named->second;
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
    std::set<std::string> seen;
    for (const std::string& name : selected) {
        if (!seen.insert(UCase(name)).second)
            continue;
        if (int n = elements[UCase(name)]; n >= 2)
            shares.push_back({name, n});
    }
    return shares;
}

} // namespace tk
