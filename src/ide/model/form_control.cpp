/*
 * Serves a block's name, class, index and geometry on top of the property lines that PropertyBag
 * keeps. Reads and writes go through Get, Set and SetValue, which divert "Name" to the Begin line
 * and hand other names to the bag. Geometry is a layer over Get and Set that first picks the
 * property name for the form or a control. A rename also bumps a counter in the shared text, which
 * tells FormFile::Find that its index is out of date.
 */
#include "ide/model/form_control.h"

#include "ide/model/property_value.h"
#include "text/strings.h"

namespace tk::ide {

std::string_view FormControl::typeName() const {
    std::string_view c = className_;
    std::size_t dot = c.rfind('.');
    return dot == std::string_view::npos ? c : c.substr(dot + 1);
}

std::optional<int> FormControl::index() const {
    auto raw = PropertyBag::Get("Index");
    if (!raw)
        return std::nullopt;
    auto n = ParseNumber(*raw);
    if (!n)
        return std::nullopt;
    return static_cast<int>(*n);
}

std::optional<std::string> FormControl::Get(std::string_view name) const {
    if (EqualsNoCase(name, "Name"))
        return name_;
    return PropertyBag::Get(name);
}

void FormControl::Set(std::string_view name, std::string_view raw) {
    if (EqualsNoCase(name, "Name")) {
        Rename(raw);
        return;
    }
    PropertyBag::Set(name, raw);
}

void FormControl::SetValue(std::string_view name, std::string_view text) {
    if (EqualsNoCase(name, "Name")) {
        Rename(text);
        return;
    }
    PropertyBag::SetValue(name, text);
}

void FormControl::Rename(std::string_view newName) {
    if (newName.empty() || newName[0] == '"')
        RaiseInvalidProperty("Name");
    // The cast keeps bytes above 127 from turning negative where char is signed, which would
    // refuse accented letters as blanks.
    for (char ch : newName)
        if (static_cast<unsigned char>(ch) <= ' ')
            RaiseInvalidProperty("Name");
    if (newName == name_)
        return;

    TextLine& begin = *header();
    // Cuts out the old name by its length, so name_ must still hold it here and is updated only
    // afterwards.
    begin.text.replace(nameOffset_, name_.size(), newName);
    // A last line without a line end stays without one.
    if (!begin.end.empty())
        begin.end = text().eol;
    name_ = std::string(newName);
    text().changed = true;
    ++text().renames;

    if (isForm() && text().vbNameLine) {
        TextLine& attr = **text().vbNameLine;
        std::size_t eq = attr.text.find('=');
        if (eq != std::string::npos) {
            attr.text = attr.text.substr(0, eq + 1) + " \"" + name_ + "\"";
            if (!attr.end.empty())
                attr.end = text().eol;
        }
    }
}

std::string FormControl::GeometryName(Edge edge) const {
    static constexpr const char* kNames[] = {"Left", "Top", "Width", "Height"};
    std::string name = kNames[static_cast<int>(edge)];
    // The form in a VERSION 5.00 file gives "ClientLeft" for Edge::Left, a control in it "Left".
    if (isForm() && !text().vb3)
        name = "Client" + name;
    return name;
}

std::optional<long> FormControl::Geometry(Edge edge) const {
    auto raw = Get(GeometryName(edge));
    // The default of 0 is for an absent Left or Top; one that is present but not a number gives
    // none.
    if (!raw) {
        if (edge == Edge::Left || edge == Edge::Top)
            return 0;
        return std::nullopt;
    }
    return ParseNumber(*raw);
}

void FormControl::SetGeometry(Edge edge, long twips) {
    Set(GeometryName(edge), std::to_string(twips));
}

} // namespace tk::ide
