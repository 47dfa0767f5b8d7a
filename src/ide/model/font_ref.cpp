/*
 * Reads and writes a control's font by member name, whether it stands in a group of lines, comes
 * from a container or is spread over old-style properties. Reading tries the nearest group up the
 * parent chain, then a value derived from another line, then a default that depends on the file's
 * version. Writing first compares with what reading gives and stops when nothing differs.
 * Otherwise it changes the control's own group, building one from the inherited font if there is
 * none, so that containers and their other children keep theirs.
 */
#include "ide/model/font_ref.h"

#include <utility>
#include <vector>

#include "ide/model/form_control.h"
#include "ide/model/property_value.h"
#include "text/strings.h"

namespace tk::ide {

namespace {

constexpr std::string_view kFontGuid = "{0BE35203-8F91-11CE-9DE3-00AA004BB851}";

struct Member {
    std::string_view name;
    std::string_view vb3Property; // "" when old files have no such line
    bool boolean;
};

// Materialize writes a default font's lines in this order, leaving out Bold because Weight carries
// it.
constexpr Member kMembers[] = {
    {"Name", "FontName", false},
    {"Size", "FontSize", false},
    {"Charset", "", false},
    {"Weight", "", false},
    {"Underline", "FontUnderline", true},
    {"Italic", "FontItalic", true},
    {"Strikethrough", "FontStrikethru", true},
    {"Bold", "FontBold", true},
};

const Member* FindMember(std::string_view name) {
    for (const Member& m : kMembers)
        if (EqualsNoCase(m.name, name))
            return &m;
    return nullptr;
}

// The font a control gets when neither it nor a container has one: bold in
// the 16-bit era's files, regular from version 5 on.
std::string DefaultValue(const Member& m, int majorVersion, bool vb3) {
    bool boldDefault = vb3 || majorVersion < 5;
    if (m.name == "Name")
        return "MS Sans Serif";
    if (m.name == "Size")
        return "8.25";
    if (m.name == "Charset")
        return "0";
    if (m.name == "Weight")
        return boldDefault ? "700" : "400";
    if (m.name == "Bold")
        return boldDefault ? "True" : "False";
    return "False";
}

// Booleans compare by truth and the rest as trimmed text without regard to case, so "ARIAL" over
// "Arial" counts as no change, while "8.250" over "8.25" is one.
bool SameValue(const Member* m, std::string_view a, std::string_view b) {
    if (m && m->boolean)
        return IsTrueText(a) == IsTrueText(b);
    return EqualsNoCase(TrimView(a), TrimView(b));
}

// Depth first: a block's own group comes before those of its children, and the first one found is
// the sample for spelling and GUID.
const PropertyGroup* FirstFontGroup(const FormControl& c) {
    if (const PropertyGroup* g = c.FindGroup("Font"))
        return g;
    for (const FormControl* child : c.children())
        if (const PropertyGroup* g = FirstFontGroup(*child))
            return g;
    return nullptr;
}

// Member names in a group's own style: old 16-bit files write them in
// lower case.
std::string StyledName(const PropertyGroup* style, std::string_view name) {
    // The first member's first letter decides for the whole group; without a group or members the
    // name stays as given.
    if (style) {
        auto props = style->properties();
        if (!props.empty() && !props[0]->name().empty() && props[0]->name()[0] >= 'a' &&
            props[0]->name()[0] <= 'z')
            return LCase(name);
    }
    return std::string(name);
}

} // namespace

PropertyGroup* FontRef::group() const {
    if (control_->isVb3())
        return nullptr;
    return control_->FindGroup("Font");
}

// The walk starts at the control itself, so its own group hides its container's as a whole:
// members are not merged across groups.
const PropertyGroup* FontRef::Source() const {
    for (const FormControl* c = control_; c; c = c->parent())
        if (const PropertyGroup* g = c->FindGroup("Font"))
            return g;
    return nullptr;
}

std::optional<std::string> FontRef::Get(std::string_view member) const {
    const Member* m = FindMember(member);
    auto shown = RawGet(member);
    // Booleans read as the IDE's property does, whatever digits the line has.
    if (shown && m && m->boolean)
        return IsTrueText(*shown) ? "True" : "False";
    return shown;
}

std::optional<std::string> FontRef::RawGet(std::string_view member) const {
    const Member* m = FindMember(member);
    const int major = control_->majorVersion();
    if (control_->isVb3()) {
        if (!m || m->vb3Property.empty())
            return std::nullopt;
        if (auto v = control_->GetValue(m->vb3Property))
            return v;
        return DefaultValue(*m, major, true);
    }
    const PropertyGroup* g = Source();
    if (g) {
        if (auto v = g->GetValue(member))
            return v;
        // Weight stands in for a missing Bold line: 700 gives "True", 400 gives "False". A missing
        // or unreadable Weight falls through to the version's default.
        if (m && m->name == "Bold") {
            auto weight = g->GetValue("Weight");
            auto n = weight ? ParseNumber(*weight) : std::nullopt;
            if (n)
                return *n > 550 ? "True" : "False";
        }
    }
    if (!m)
        return std::nullopt;
    return DefaultValue(*m, major, false);
}

bool FontRef::Set(std::string_view member, std::string_view value) {
    const Member* m = FindMember(member);
    auto current = Get(member);
    if (!current)
        return false;
    // Compared with the effective value, inherited or default included, so an equal value creates
    // no group. With Weight 600 and no Bold line, setting Bold to "True" leaves the 600 in place.
    if (SameValue(m, *current, value))
        return true;
    std::string shown =
        m && m->boolean ? (IsTrueText(value) ? "True" : "False") : std::string(value);

    if (control_->isVb3()) {
        // RawGet gave a value, so m is set here and has an old-style property name.
        control_->SetValue(m->vb3Property, shown);
        return true;
    }
    PropertyGroup& g = group() ? *group() : Materialize();
    // A line already there is changed under its own spelling. This comes before the Bold case,
    // since RawGet also prefers a Bold line to Weight.
    if (const FormProperty* line = g.FindProperty(member)) {
        g.SetValue(line->name(), shown);
    } else if (m && m->name == "Bold") {
        const FormProperty* weight = g.FindProperty("Weight");
        std::string name = weight ? weight->name() : StyledName(&g, "Weight");
        g.SetValue(name, shown == "True" ? "700" : "400");
    } else {
        g.SetValue(StyledName(&g, m ? m->name : member), shown);
    }
    return true;
}

PropertyGroup& FontRef::Materialize() {
    std::vector<std::pair<std::string, std::string>> members;
    std::string guid;
    if (const PropertyGroup* inherited = Source()) {
        guid = inherited->guid();
        for (const FormProperty* p : inherited->properties())
            members.emplace_back(p->name(), std::string(p->raw()));
    } else {
        // No container has a font: the IDE's default, written in the style
        // of the file's other font groups, else of its version.
        const FormControl* root = control_;
        while (root->parent())
            root = root->parent();
        const PropertyGroup* style = FirstFontGroup(*root);
        const int major = control_->majorVersion();
        // "N" is a probe: it comes back as "n" when the sample group writes its names in lower
        // case.
        bool lower = style ? StyledName(style, "N") == "n" : major < 5;
        if (style)
            guid = style->guid();
        else if (major >= 5)
            guid = std::string(kFontGuid);
        for (const Member& mem : kMembers) {
            if (mem.name == "Bold")
                continue;
            std::string shown = DefaultValue(mem, major, false);
            std::string name = lower ? LCase(mem.name) : std::string(mem.name);
            members.emplace_back(name, FormatValue(mem.name, shown, std::nullopt));
        }
    }
    return control_->AddGroup("Font", guid, members);
}

} // namespace tk::ide
