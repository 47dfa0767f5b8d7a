/*
 * Finds, rewrites and adds the property lines of one block directly in the form's shared line
 * list. Set and AddGroup put new lines after last_ and then move it on, so additions appear in the
 * order of the calls. Both mark the shared FormText as changed. header_ and last_ are used again
 * after insertions, so LineList has to keep its iterators valid when lines are added.
 */
#include "ide/model/property_bag.h"

#include "ide/model/property_value.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk::ide {

namespace {

// A text of nothing but blanks is returned whole.
std::string LeadingBlanks(const std::string& text) {
    std::size_t n = text.find_first_not_of(" \t");
    return text.substr(0, n == std::string::npos ? text.size() : n);
}

} // namespace

void RaiseInvalidProperty(std::string_view what) {
    Raise(err::InvalidPropertyValue, "Invalid property value: " + std::string(what));
}

// last_ starts at the header, so the first line added to an empty block goes directly below it.
PropertyBag::PropertyBag(FormText& text, LineList::iterator header, long line)
    : text_(&text), header_(header), last_(header), line_(line) {}

PropertyBag::~PropertyBag() = default;

// The list is a snapshot, but the pointers refer to objects the bag owns.
std::vector<const FormProperty*> PropertyBag::properties() const {
    std::vector<const FormProperty*> out;
    for (const auto& p : properties_)
        out.push_back(p.get());
    return out;
}

std::vector<PropertyGroup*> PropertyBag::groups() const {
    std::vector<PropertyGroup*> out;
    for (const auto& g : groups_)
        out.push_back(g.get());
    return out;
}

const FormProperty* PropertyBag::FindProperty(std::string_view name) const {
    for (const auto& p : properties_)
        if (EqualsNoCase(p->name(), name))
            return p.get();
    return nullptr;
}

PropertyGroup* PropertyBag::FindGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (EqualsNoCase(g->name(), name))
            return g.get();
    return nullptr;
}

std::optional<std::string> PropertyBag::Get(std::string_view name) const {
    if (const FormProperty* p = FindProperty(name))
        return std::string(p->raw());
    return std::nullopt;
}

std::optional<std::string> PropertyBag::GetValue(std::string_view name) const {
    auto raw = Get(name);
    if (!raw)
        return std::nullopt;
    return DisplayValue(*raw);
}

// Without a known sibling indent, members stand three blanks deeper than the header: 3 blanks
// there give 6 here.
std::string PropertyBag::MemberIndent() const {
    if (indentKnown_)
        return indent_;
    return LeadingBlanks(header_->text) + "   ";
}

// Name and value are checked in full before any line is touched, so a refused call leaves the text
// as it was.
void PropertyBag::Set(std::string_view name, std::string_view raw) {
    if (!IsPropertyName(name) || FindGroup(name))
        RaiseInvalidProperty(name);
    // The cast matters where char is signed: bytes from 0x80 up would compare as negative and be
    // refused as control characters.
    for (char ch : raw)
        if (static_cast<unsigned char>(ch) < 0x20 && ch != '\t')
            RaiseInvalidProperty(name);

    for (auto& p : properties_) {
        if (!EqualsNoCase(p->name(), name))
            continue;
        if (p->raw() == raw)
            return;
        p->Rewrite(raw, text_->eol);
        text_->changed = true;
        return;
    }
    // The length of the head is the column where the value begins; the new FormProperty gets it
    // along with its line.
    std::string head = PropertyLineHead(MemberIndent(), name);
    std::size_t valueStart = head.size();
    last_ = InsertLineAfter(text_->lines, last_, head + std::string(raw), text_->eol);
    auto p =
        std::unique_ptr<FormProperty>(new FormProperty(std::string(name), last_, valueStart, 0));
    p->changed_ = true;
    properties_.push_back(std::move(p));
    text_->changed = true;
}

// `old` owns the text that oldView points into, so it has to live until FormatValue returns.
void PropertyBag::SetValue(std::string_view name, std::string_view text) {
    auto old = Get(name);
    std::optional<std::string_view> oldView;
    if (old)
        oldView = *old;
    Set(name, FormatValue(name, text, oldView));
}

PropertyGroup&
PropertyBag::AddGroup(std::string_view name, std::string_view guid,
                      const std::vector<std::pair<std::string, std::string>>& members) {
    std::string indent = MemberIndent();
    std::string head = indent + "BeginProperty " + std::string(name) + " ";
    if (!guid.empty())
        head += std::string(guid) + " ";
    LineList& lines = text_->lines;
    auto headerLine = InsertLineAfter(lines, last_, head, text_->eol);
    auto group = std::unique_ptr<PropertyGroup>(
        new PropertyGroup(*text_, headerLine, 0, std::string(name), std::string(guid)));
    group->indent_ = indent + "   ";
    group->indentKnown_ = true;
    // The closing line goes in before the members. Each Set then inserts after the group's own
    // last_, which starts at its header, so the members land between the two lines.
    auto endLine = InsertLineAfter(lines, headerLine, indent + "EndProperty", text_->eol);
    for (const auto& [member, raw] : members)
        group->Set(member, raw);
    // The next addition to this bag must follow EndProperty; after the header it would fall inside
    // the group.
    last_ = endLine;
    PropertyGroup& ref = *group;
    groups_.push_back(std::move(group));
    text_->changed = true;
    return ref;
}

} // namespace tk::ide
