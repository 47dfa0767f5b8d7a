#pragma once
// Reading a file's bytes line by line and writing the new file's text.
// A line ends at CR LF, LF or a lone CR, as the run time's Line Input
// takes it; every written line gets CR LF, the IDE's own format.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "formfile/form_file_error.h"

namespace tk {

// The first LF at or after `p`, or `end`.
const char* FindLineFeed(const char* p, const char* end);

class FormLineReader {
public:
    FormLineReader(std::string_view bytes, FormRole role) : bytes_(bytes), role_(role) {}

    bool AtEnd() const { return pos_ >= bytes_.size(); }
    // Where the next line starts; a reader may be moved to any line's start.
    std::size_t position() const { return pos_; }
    void MoveTo(std::size_t pos) { pos_ = pos; }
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
// Lines that stand in `source` followed by CR LF, one after the other, are
// passed on as one piece of it rather than copied line by line.
class FormTextWriter {
public:
    using Sink = std::function<void(std::string_view)>;
    static constexpr std::size_t kPiece = 1 << 20;

    explicit FormTextWriter(std::size_t expected = 0, Sink sink = {}, std::string_view source = {})
        : sink_(std::move(sink)), source_(source) {
        text_.reserve(sink_ ? 2 * kPiece : expected + expected / 16);
    }

    void Write(std::string_view line) {
        if (Extends(line))
            return;
        FlushSpan();
        text_.append(line);
        text_.append("\r\n");
        Pass();
    }
    // Bytes of the source whose lines already end in CR LF, however many:
    // with a sink a large run of them goes on in one piece, uncopied.
    void WriteSource(std::string_view bytes) {
        if (bytes.empty())
            return;
        if (bytes.data() != spanEnd_) {
            FlushSpan();
            spanBegin_ = bytes.data();
        }
        spanEnd_ = bytes.data() + bytes.size();
    }
    // Whole lines of the source: passed on as they stand when `crlf` says
    // every one ends in CR LF, else read and written one by one.
    void WriteLines(std::string_view lines, bool crlf);
    // Text whose lines already end in CR LF.
    void WriteRaw(std::string_view text) {
        FlushSpan();
        text_.append(text);
        Pass();
    }

    // The text; with a sink, what is left is handed on and "" returned.
    std::string Take() {
        FlushSpan();
        if (sink_) {
            if (!text_.empty())
                sink_(text_);
            text_.clear();
            return {};
        }
        return std::move(text_);
    }

private:
    // Whether the line, as written, is the source's own bytes right after
    // the span: then the span grows over it.
    bool Extends(std::string_view line) {
        auto begin = reinterpret_cast<std::uintptr_t>(source_.data());
        auto at = reinterpret_cast<std::uintptr_t>(line.data());
        if (source_.empty() || at < begin || at - begin + line.size() + 2 > source_.size())
            return false;
        const char* after = line.data() + line.size();
        if (after[0] != '\r' || after[1] != '\n')
            return false;
        if (line.data() != spanEnd_) {
            FlushSpan();
            spanBegin_ = line.data();
        }
        spanEnd_ = after + 2;
        if (std::size_t(spanEnd_ - spanBegin_) >= kPiece)
            FlushSpan();
        return true;
    }

    void FlushSpan() {
        if (spanBegin_ == spanEnd_)
            return;
        std::string_view span(spanBegin_, std::size_t(spanEnd_ - spanBegin_));
        spanBegin_ = spanEnd_;
        if (sink_ && span.size() >= kPiece / 4) {
            // Straight from the source: no copy through the buffer.
            if (!text_.empty())
                sink_(text_);
            text_.clear();
            sink_(span);
            return;
        }
        text_.append(span);
        Pass();
    }

    void Pass() {
        if (sink_ && text_.size() >= kPiece) {
            sink_(text_);
            text_.clear();
        }
    }

    Sink sink_;
    std::string_view source_;
    std::string text_;
    const char* spanBegin_ = nullptr; // the source's bytes written but not yet passed on
    const char* spanEnd_ = nullptr;
};

} // namespace tk
