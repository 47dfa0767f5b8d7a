#pragma once
// A form file (.frm) as the substitute IDE holds it: the version line,
// Object lines, the form description as a tree of controls, and the code
// section as text. Every line is kept with its own line end, so saving an
// unchanged form gives back its bytes; an edit rewrites or adds only the
// lines of the properties it changes.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ide/model/form_control.h"
#include "ide/model/form_text.h"

namespace tk::ide {

// Something the parser could not read; `line` is 1-based.
struct FormWarning {
    long line;
    std::string message;
};

class FormFile {
public:
    // Never raises for bad content: what cannot be read ends up in
    // warnings(), and the lines are kept as they are.
    static FormFile Parse(std::string_view bytes);

    FormFile(FormFile&&) noexcept;
    FormFile& operator=(FormFile&&) noexcept;
    ~FormFile();

    // The file's bytes with the edits made since loading.
    std::string Save() const;
    bool changed() const { return text_->changed; }
    // The line end of changed and added lines: the file's own.
    const std::string& lineEnd() const { return text_->eol; }

    // "5.00" from "VERSION 5.00"; "" when the file has no version line.
    const std::string& version() const { return version_; }
    // VERSION 2.00 / 3.00 files, whose blocks name their class without a
    // library prefix ("Begin Form Form1").
    bool isVb3() const { return text_->vb3; }
    // The values of the `Object = ...` lines, as written.
    const std::vector<std::string>& objects() const { return objects_; }

    // The form's own block; nullptr when the file has none.
    FormControl* form() const { return form_.get(); }
    // The form and its controls, parents before children, in file order.
    std::vector<FormControl*> controls() const;
    // By name without regard to case; with an index, the element of that
    // control array. Without one, the first block of that name.
    FormControl* Find(std::string_view name, std::optional<int> index = std::nullopt) const;

    // The code section (everything after the form's closing End): its
    // leading Attribute lines, and the rest (declarations and procedures).
    std::string AttributeText() const;
    std::string CodeText() const;
    // Replaces the code after the Attribute lines; its lines take the
    // file's line end.
    void SetCodeText(std::string_view code);

    // Empty for a well-formed file. Each entry names the line; a line that
    // stopped the parse (binary data, unbalanced blocks) is the last entry,
    // and nothing after it is read as description or code.
    const std::vector<FormWarning>& warnings() const { return warnings_; }
    // The line where reading the description stopped; none when it did not.
    std::optional<long> stoppedAt() const { return stoppedAt_; }

private:
    friend struct FormParser;
    FormFile();

    std::unique_ptr<FormText> text_;
    std::string version_;
    std::vector<std::string> objects_;
    std::unique_ptr<FormControl> form_;
    LineList::iterator codeStart_; // first line after the form's End
    LineList::iterator bodyStart_; // first code line after the Attribute lines
    std::vector<FormWarning> warnings_;
    std::optional<long> stoppedAt_;
    // Find's index: the blocks by upper-case name, in file order.
    mutable std::optional<std::unordered_map<std::string, std::vector<FormControl*>>> byName_;
    mutable unsigned long indexedAt_ = 0;
};

} // namespace tk::ide
