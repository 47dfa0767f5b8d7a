#pragma once
// Whole words in Basic text: the word under the cursor and every instance
// of a word in a file, without regard to case.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/text_document.h"

namespace tk::lsp {

bool IsWordByte(char c);

// The word around a byte offset of the line (the cursor may sit just
// after it); `begin` gets its start. "" when there is none.
std::string WordAt(std::string_view line, std::size_t column, std::size_t* begin = nullptr);

struct WordHit {
    long line;
    std::size_t column; // byte offset in the line
};

// Every whole-word instance of `word` (letters, digits and "_" around it
// do not count), any case.
std::vector<WordHit> FindWord(const TextDocument& doc, std::string_view word);

// Whether the byte at `column` of the line is inside a string literal or
// a comment.
bool InStringOrComment(std::string_view line, std::size_t column, bool* inString = nullptr);

// Letters first, then letters, digits and "_"; at most 40 characters.
bool IsValidName(std::string_view name);
// The language's reserved words, any case.
bool IsReservedWord(std::string_view name);

} // namespace tk::lsp
