#pragma once
// A small form built from named pieces, so a test can state its expected
// output as the pieces that remain.

#include <map>
#include <string>
#include <vector>

namespace tk::test {

using Pieces = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The form: a frame (with a font group and a child), Command1, Command10,
// Text1 and a menu with a sub-menu; code for each of them.
const Pieces& SampleForm();

// The lines of the given pieces, in the form's order.
std::vector<std::string> LinesOf(const Pieces& pieces, const std::vector<std::string>& only);
std::vector<std::string> AllLines(const Pieces& pieces);
// The lines of every piece except those named.
std::vector<std::string> LinesWithout(const Pieces& pieces, const std::vector<std::string>& left);
std::vector<std::string> Piece(const Pieces& pieces, const std::string& name);

} // namespace tk::test
