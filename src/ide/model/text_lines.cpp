/*
 * Cuts a file's bytes into lines that each keep their own line end, and chooses the end an edited
 * or added line gets, so that joined lines never run into each other at an insertion.
 */
#include "ide/model/text_lines.h"

namespace tk::ide {

std::vector<TextLine> SplitFileLines(std::string_view bytes) {
    std::vector<TextLine> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t lf = bytes.find('\n', pos);
        if (lf == std::string_view::npos) {
            lines.push_back({std::string(bytes.substr(pos)), ""});
            break;
        }
        // The test lf > pos keeps the look-back inside this line; an empty line has no byte of its
        // own before its LF.
        bool crlf = lf > pos && bytes[lf - 1] == '\r';
        std::size_t textEnd = crlf ? lf - 1 : lf;
        lines.push_back({std::string(bytes.substr(pos, textEnd - pos)), crlf ? "\r\n" : "\n"});
        pos = lf + 1;
    }
    return lines;
}

std::string FileLineEnd(std::string_view bytes) {
    std::size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos)
        return "\r\n";
    return (lf > 0 && bytes[lf - 1] == '\r') ? "\r\n" : "\n";
}

void EndLine(TextLine& line, const std::string& eol) {
    line.end = !line.text.empty() && line.text.back() == '\r' && eol == "\n" ? "\r\n" : eol;
}

LineList::iterator InsertLineAfter(LineList& lines, LineList::iterator after, std::string text,
                                   const std::string& end) {
    std::string newEnd = end;
    // Inserting "c" after a last line "b" with no end gives "b" the passed end and leaves "c"
    // without one, so the file still finishes unterminated.
    if (after != lines.end() && after->end.empty() && std::next(after) == lines.end()) {
        EndLine(*after, end);
        newEnd.clear();
    }
    auto where = after == lines.end() ? lines.begin() : std::next(after);
    return lines.insert(where, TextLine{std::move(text), std::move(newEnd)});
}

bool HasBinaryBytes(std::string_view text) {
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 && c != '\t')
            return true;
    }
    return false;
}

bool HasRefusedCodeBytes(std::string_view text) {
    return text.find('\0') != std::string_view::npos || text.find('\x1A') != std::string_view::npos;
}

} // namespace tk::ide
