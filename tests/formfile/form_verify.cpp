/*
 * Turns lists of lines into file text and back, and judges form text in stages. The byte format is
 * checked first, then the nesting of blocks, then whether the engine can read the text and write
 * it back identically. VerifyForm runs all of these before it compares lines, because splitting a
 * text drops the very line ends that the format check is about. Failures are returned as assertion
 * results that say where the text went wrong.
 */
#include "form_verify.h"

#include <algorithm>

#include "formfile/form_tools.h"
#include "formfile/line_model.h"

namespace tk::test {

// The last line gets its CR LF too, and an empty list gives an empty text.
std::string CrLfText(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (auto line : lines) {
        text.append(line);
        text.append("\r\n");
    }
    return text;
}

std::string CrLfText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// A line feed ends a line and does not open another, so "a\r\n" gives one line and "a\r\n\r\n"
// gives "a" and an empty one. A last line without a line feed is still returned, and a CR that is
// not directly before the line end stays in the line.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t lf = text.find('\n', pos);
        std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        // The test end > pos comes first so that an empty line does not look at the byte before
        // its own start. For a text that begins with a line feed, that byte would lie before the
        // text.
        std::size_t cut = end > pos && text[end - 1] == '\r' ? end - 1 : end;
        lines.emplace_back(text.substr(pos, cut - pos));
        pos = end + 1;
    }
    return lines;
}

testing::AssertionResult IsWellFormedForm(std::string_view text) {
    // Both directions are checked: a CR needs an LF after it, and an LF needs a CR before it.
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (text[i] == '\r' && !crlf)
            return testing::AssertionFailure() << "lone CR at byte " << i;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return testing::AssertionFailure() << "LF without CR at byte " << i;
    }
    if (!text.empty() && !text.ends_with("\r\n"))
        return testing::AssertionFailure() << "last line has no CR LF";

    std::vector<std::string> lines = SplitLines(text);
    int depth = 0;
    bool started = false, closed = false;
    // Stops as soon as the form's own block closes. The code that follows has lines such as End
    // Sub, which IsBlockEnd also accepts, and counting them would upset the depth.
    for (std::size_t i = 0; i < lines.size() && !closed; ++i) {
        const std::string& line = lines[i];
        if (IsBlockStart(line)) {
            // Only the first block has to be the form's; once it is open, blocks of any kind may
            // nest inside it.
            if (!started && !IsFormBlockStart(line))
                return testing::AssertionFailure()
                       << "line " << i + 1 << " opens a block before the form: " << line;
            started = true;
            ++depth;
        } else if (IsBlockEnd(line)) {
            if (!started)
                return testing::AssertionFailure()
                       << "line " << i + 1 << " ends a block before the form";
            // The depth is at least 1 here, since a block has started and the loop ends when the
            // count returns to 0. With a frame inside the form it goes 1, 2, 1, 0, and the last
            // End closes the description.
            closed = --depth == 0;
        }
    }
    if (!started)
        return testing::AssertionFailure() << "no Begin VB.Form";
    if (!closed)
        return testing::AssertionFailure() << depth << " block(s) left open";

    // The engine reads it back: a delete of nothing gives the same bytes.
    try {
        std::string again = DeleteControls(text, {}, DeleteScope::ControlsAndCode);
        if (again != text)
            return testing::AssertionFailure() << "the engine does not read it back unchanged";
    } catch (const std::exception& e) {
        return testing::AssertionFailure() << "the engine refuses it: " << e.what();
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult VerifyForm(std::string_view actual,
                                    const std::vector<std::string>& expected) {
    // Checked first because SplitLines treats LF and CR LF alike, so a wrong line end would not
    // show in the comparison below.
    auto formed = IsWellFormedForm(actual);
    if (!formed)
        return formed;
    std::vector<std::string> lines = SplitLines(actual);
    for (std::size_t i = 0; i < std::max(lines.size(), expected.size()); ++i) {
        std::string got = i < lines.size() ? lines[i] : "<none>";
        std::string want = i < expected.size() ? expected[i] : "<none>";
        if (got != want)
            return testing::AssertionFailure()
                   << "line " << i + 1 << ": got [" << got << "] want [" << want << "]";
    }
    return testing::AssertionSuccess();
}

// Takes the earliest match for each line, which is enough to decide whether an ordered match
// exists. An empty part succeeds.
testing::AssertionResult IsSubsequence(const std::vector<std::string>& part,
                                       const std::vector<std::string>& whole) {
    std::size_t j = 0;
    for (std::size_t i = 0; i < part.size(); ++i) {
        while (j < whole.size() && whole[j] != part[i])
            ++j;
        if (j == whole.size())
            return testing::AssertionFailure()
                   << "line " << i + 1 << " [" << part[i] << "] is not in order";
        // Steps past the matched line so that it cannot serve twice: a part with two End lines
        // needs two of them in the whole.
        ++j;
    }
    return testing::AssertionSuccess();
}

} // namespace tk::test
