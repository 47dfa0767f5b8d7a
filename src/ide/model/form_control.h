#pragma once
// A "Begin <Class> <Name>" ... "End" block of a form description: the form
// itself or one of its controls, with its properties and its children.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ide/model/font_ref.h"
#include "ide/model/property_bag.h"

namespace tk::ide {

enum class Edge { Left, Top, Width, Height };

class FormControl : public PropertyBag {
public:
    // As written: "VB.CommandButton", "Threed.SSCommand", "Form" (old files).
    const std::string& className() const { return className_; }
    // Without the library prefix: "CommandButton".
    std::string_view typeName() const;
    const std::string& name() const { return name_; }
    // The "Index" of a control-array element; none for a plain control.
    std::optional<int> index() const;

    FormControl* parent() const { return parent_; }
    const std::vector<FormControl*>& children() const { return childList_; }
    bool isForm() const { return parent_ == nullptr; }

    // "Name" is the block's name; every other name is a property line.
    std::optional<std::string> Get(std::string_view name) const override;
    // Setting "Name" renames the block (see Rename).
    void Set(std::string_view name, std::string_view raw) override;
    void SetValue(std::string_view name, std::string_view text) override;

    // Rewrites the name on the "Begin" line; for the form, also the code
    // section's Attribute VB_Name. Raises BasicError 380 for a name that is
    // empty or holds blanks or control characters.
    void Rename(std::string_view newName);

    // The control's font, whether written as a BeginProperty Font group,
    // inherited from its container, or (old files) as FontBold-style lines.
    FontRef Font() { return FontRef(*this); }

    // The property holding one edge: for the form itself ClientLeft,
    // ClientTop, ClientWidth, ClientHeight, except in old (VERSION 2/3)
    // files, where the form, like every control, uses Left ... Height.
    std::string GeometryName(Edge edge) const;
    // In twips. Left and Top are 0 when absent; Width and Height are none
    // when absent (timers, menus) or not a number.
    std::optional<long> Geometry(Edge edge) const;
    void SetGeometry(Edge edge, long twips);

    bool isVb3() const { return text().vb3; }
    int majorVersion() const { return text().majorVersion; }

private:
    friend struct FormParser;
    FormControl(FormText& text, LineList::iterator header, long line, std::string className,
                std::string name, std::size_t nameOffset, FormControl* parent)
        : PropertyBag(text, header, line), className_(std::move(className)), name_(std::move(name)),
          nameOffset_(nameOffset), parent_(parent) {}

    std::string className_;
    std::string name_;
    std::size_t nameOffset_; // where the name starts on the Begin line
    FormControl* parent_;
    std::vector<std::unique_ptr<FormControl>> children_;
    std::vector<FormControl*> childList_; // the same, as handed out: not copied per call
};

} // namespace tk::ide
