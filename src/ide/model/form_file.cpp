/*
 * Holds the form as one list of lines, with the control tree and two marks, codeStart_ and
 * bodyStart_, pointing into it. Save joins the whole list, while the attribute and code texts are
 * the ranges that begin at those marks. Find answers from an index built out of controls() on
 * first use and rebuilt when the rename counter has moved. SetCodeText replaces the lines from
 * bodyStart_ on and has to set the marks again, since erasing invalidates them.
 */
#include "ide/model/form_file.h"

#include "text/strings.h"

namespace tk::ide {

FormFile::FormFile() : text_(std::make_unique<FormText>()) {
    // Both marks stay at the end if parsing stops before the form's End, so AttributeText and
    // CodeText are then empty.
    codeStart_ = text_->lines.end();
    bodyStart_ = text_->lines.end();
}

FormFile::FormFile(FormFile&&) noexcept = default;
FormFile& FormFile::operator=(FormFile&&) noexcept = default;
FormFile::~FormFile() = default;

std::string FormFile::Save() const {
    return JoinLines(text_->lines);
}

namespace {

// Parents before children, in file order; without recursion, so no depth
// of nesting can exhaust the stack.
void Collect(FormControl* root, std::vector<FormControl*>& out) {
    std::vector<FormControl*> pending{root};
    while (!pending.empty()) {
        FormControl* c = pending.back();
        pending.pop_back();
        out.push_back(c);
        const std::vector<FormControl*>& children = c->children();
        // Pushed in reverse so that the first child is popped first: with children A and B, and A1
        // inside A, the order is A, A1, B.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

std::string JoinRange(LineList::const_iterator from, LineList::const_iterator to) {
    std::string out;
    for (; from != to; ++from) {
        out += from->text;
        out += from->end;
    }
    return out;
}

} // namespace

std::vector<FormControl*> FormFile::controls() const {
    std::vector<FormControl*> out;
    if (form_)
        Collect(form_.get(), out);
    return out;
}

FormControl* FormFile::Find(std::string_view name, std::optional<int> index) const {
    // Indexed once, and again only after a rename: looking each control up
    // by walking them all made opening a large form quadratic.
    if (!byName_ || indexedAt_ != text_->renames) {
        byName_.emplace();
        for (FormControl* c : controls())
            (*byName_)[UCase(c->name())].push_back(c);
        indexedAt_ = text_->renames;
    }
    auto named = byName_->find(UCase(name));
    if (named == byName_->end())
        return nullptr;
    // With an index given, a control that has no Index does not match, as its index() is none.
    for (FormControl* c : named->second)
        if (!index || c->index() == index)
            return c;
    return nullptr;
}

std::string FormFile::AttributeText() const {
    return JoinRange(codeStart_, bodyStart_);
}

std::string FormFile::CodeText() const {
    return JoinRange(bodyStart_, text_->lines.cend());
}

void FormFile::SetCodeText(std::string_view code) {
    LineList& lines = text_->lines;
    // Setting the same code again returns before the form is marked as changed.
    if (code == CodeText())
        return;
    // The line before the code must end, whatever the file did before.
    bool wasStart = bodyStart_ == codeStart_;
    if (bodyStart_ != lines.begin()) {
        auto before = std::prev(bodyStart_);
        if (before->end.empty())
            EndLine(*before, text_->eol);
    }
    lines.erase(bodyStart_, lines.end());
    bool first = true;
    for (TextLine& l : SplitFileLines(code)) {
        if (!l.end.empty())
            l.end = text_->eol;
        auto it = lines.insert(lines.end(), std::move(l));
        if (first) {
            bodyStart_ = it;
            first = false;
        }
    }
    if (first)
        bodyStart_ = lines.end();
    // Without Attribute lines both marks named the same line, now erased, so codeStart_ must
    // follow. With them, codeStart_ names a line that was kept.
    if (wasStart)
        codeStart_ = bodyStart_;
    text_->changed = true;
}

} // namespace tk::ide
