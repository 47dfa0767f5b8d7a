#pragma once
// Reading a file's bytes line by line and writing the new file's text.
// A line ends at CR LF, LF or a lone CR, as the run time's Line Input
// takes it; every written line gets CR LF, the IDE's own format.

#include <cstddef>
#include <functional>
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

// Collects the new text, or, given a sink, hands it on in pieces of about
// kPiece bytes as it is produced, so a large form is never held twice.
class FormTextWriter {
  public:
    using Sink = std::function<void(std::string_view)>;
    static constexpr std::size_t kPiece = 1 << 20;

    explicit FormTextWriter(std::size_t expected = 0, Sink sink = {}) : sink_(std::move(sink)) {
        text_.reserve(sink_ ? 2 * kPiece : expected + expected / 16);
    }

    void Write(std::string_view line) {
        text_.append(line);
        text_.append("\r\n");
        Pass();
    }
    // Text whose lines already end in CR LF.
    void WriteRaw(std::string_view text) {
        text_.append(text);
        Pass();
    }

    // The text; with a sink, what is left is handed on and "" returned.
    std::string Take() {
        if (sink_) {
            if (!text_.empty())
                sink_(text_);
            text_.clear();
            return {};
        }
        return std::move(text_);
    }

  private:
    void Pass() {
        if (sink_ && text_.size() >= kPiece) {
            sink_(text_);
            text_.clear();
        }
    }

    Sink sink_;
    std::string text_;
};

} // namespace tk
