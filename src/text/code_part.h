#pragma once
// Where the code of a saved module begins. The text commands, run on whole
// module files, leave a form's (or user control's, property page's, ...)
// description, a class's VERSION / BEGIN ... END header and the Attribute
// lines (a .bas module's VB_Name among them) as they are: the IDE reads
// those back and would not understand them commented or indented.

#include <cstddef>
#include <optional>
#include <string_view>

namespace tk {

// The offset of the first byte after the header: the lines before the
// first block (VERSION, Object = ..., blank lines), that block to its
// closing End, and the Attribute lines after it. Without a block, only the
// leading VERSION and Attribute lines count. Nothing when a block is not
// closed, or when `needBlock` is set and the file has none (a form file
// always has its description).
std::optional<std::size_t> CodeStart(std::string_view bytes, bool needBlock);

// CodeStart for a file read a piece at a time: its bytes fed in order,
// each piece whole lines (ended by LF) but the last, which Finish takes.
class CodeStartScan {
public:
    explicit CodeStartScan(bool needBlock) : needBlock_(needBlock) {}
    // True once the header's end is known: the rest need not be fed.
    bool Feed(std::string_view lines);
    // The offset CodeStart gives for all the bytes fed and `last`.
    std::optional<std::size_t> Finish(std::string_view last);

private:
    bool needBlock_;
    int depth_ = 0;
    bool sawBlock_ = false;
    bool ended_ = false;
    std::size_t start_ = 0; // of the line being looked at
};

// What a file's extension says about its header.
enum class HeaderKind {
    None,        // not a module: code from the first byte
    Attributes,  // .bas: leading Attribute lines
    Class,       // .cls: a VERSION / BEGIN ... END header when it has one
    Description, // .frm .ctl .pag .dob .dsr: always a description block
};
HeaderKind HeaderKindOf(std::string_view path);

// Where the code of a file of the kind its path names begins: 0 for a file
// that is not a module, nothing when its header does not end.
std::optional<std::size_t> ModuleCodeStart(std::string_view path, std::string_view bytes);

// "Attribute ..." at the start of the line: module and procedure
// attributes, which must stay as written wherever they stand.
bool IsAttributeLine(std::string_view line);

} // namespace tk
