/*
 * Finds where a module's header stops and its code starts. ModuleCodeStart picks the header kind
 * from the path's extension and hands the bytes to a CodeStartScan, which reads line by line until
 * one cannot belong to the header. The scan keeps its block depth and offset between calls of
 * Feed, so pieces must come in order and Finish last.
 */
#include "text/code_part.h"

#include "text/basic_lines.h"
#include "text/strings.h"

namespace tk {

namespace {

// Forms write "Begin VB.Form Name" and "End", classes "BEGIN" and "END".
bool OpensBlock(std::string_view trimmed) {
    return StartsWithNoCase(trimmed, "Begin ") || EqualsNoCase(trimmed, "Begin");
}

bool ClosesBlock(std::string_view trimmed) {
    return EqualsNoCase(trimmed, "End");
}

bool BeforeBlock(std::string_view trimmed) {
    return trimmed.empty() || StartsWithNoCase(trimmed, "VERSION ") ||
           StartsWithNoCase(trimmed, "Object ") || StartsWithNoCase(trimmed, "Object=");
}

} // namespace

bool IsAttributeLine(std::string_view line) {
    return line.starts_with("Attribute ");
}

bool CodeStartScan::Feed(std::string_view bytes) {
    std::size_t pos = 0;
    while (!ended_ && pos < bytes.size()) {
        // Lines as the IDE reads them back: a lone CR ends one too, so a
        // Begin after it opens a block here as there.
        LineSpan span = BasicLineAt(bytes, pos);
        std::string_view line = bytes.substr(span.begin, span.end - span.begin);
        std::string_view trimmed = TrimView(line);
        // Inside a block only nesting matters: Begin, Begin, End, End takes the depth through 1,
        // 2, 1, 0, and other lines are passed over.
        if (depth_ > 0) {
            if (OpensBlock(trimmed))
                ++depth_;
            else if (ClosesBlock(trimmed))
                --depth_;
        } else if (!sawBlock_ && OpensBlock(trimmed)) {
            sawBlock_ = true;
            depth_ = 1;
        } else if (!(sawBlock_ ? IsAttributeLine(line)
                               : BeforeBlock(trimmed) || IsAttributeLine(line))) {
            // After the block even a blank line ends the header. Leaving before pos moves on keeps
            // the offset at this line's first byte.
            ended_ = true;
            break;
        }
        pos = span.next;
    }
    // pos counts within this piece only, hence the sum; once the header has ended, further calls
    // add 0.
    start_ += pos;
    return ended_;
}

std::optional<std::size_t> CodeStartScan::Finish(std::string_view last) {
    Feed(last);
    if (depth_ > 0 || (needBlock_ && !sawBlock_))
        return std::nullopt;
    return start_;
}

std::optional<std::size_t> CodeStart(std::string_view bytes, bool needBlock) {
    return CodeStartScan(needBlock).Finish(bytes);
}

HeaderKind HeaderKindOf(std::string_view path) {
    std::size_t sep = path.find_last_of("\\/");
    // The folders are cut off first, so the dot in "a.b\readme" is not taken for the start of an
    // extension.
    std::string_view name = sep == std::string_view::npos ? path : path.substr(sep + 1);
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return HeaderKind::None;
    std::string_view ext = name.substr(dot);
    if (EqualsNoCase(ext, ".bas"))
        return HeaderKind::Attributes;
    if (EqualsNoCase(ext, ".cls"))
        return HeaderKind::Class;
    for (std::string_view designer : {".frm", ".ctl", ".pag", ".dob", ".dsr"})
        if (EqualsNoCase(ext, designer))
            return HeaderKind::Description;
    return HeaderKind::None;
}

std::optional<std::size_t> ModuleCodeStart(std::string_view path, std::string_view bytes) {
    HeaderKind kind = HeaderKindOf(path);
    if (kind == HeaderKind::None)
        return 0;
    return CodeStart(bytes, kind == HeaderKind::Description);
}

} // namespace tk
