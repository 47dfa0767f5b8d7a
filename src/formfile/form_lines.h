#pragma once
// Reading a file's bytes line by line and writing the new file's text.
// A line ends at CR LF, LF or a lone CR, as the run time's Line Input
// takes it; every written line gets CR LF, the IDE's own format.

#include <cstddef>
#include <string>
#include <string_view>

#include "formfile/form_file_error.h"

namespace tk {

class FormLineReader {
  public:
    FormLineReader(std::string_view bytes, FormRole role) : bytes_(bytes), role_(role) {}

    bool AtEnd() const { return pos_ >= bytes_.size(); }
    // The next line without its line end. Reading past the last line raises
    // "Input past end of file", as the run time does.
    std::string_view Read();

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
    FormRole role_;
};

class FormTextWriter {
  public:
    explicit FormTextWriter(std::size_t expected = 0) { text_.reserve(expected + expected / 16); }

    void Write(std::string_view line) {
        text_.append(line);
        text_.append("\r\n");
    }
    // Text whose lines already end in CR LF.
    void WriteRaw(std::string_view text) { text_.append(text); }

    std::string Take() { return std::move(text_); }

  private:
    std::string text_;
};

} // namespace tk
