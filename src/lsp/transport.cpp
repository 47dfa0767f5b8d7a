#include "lsp/transport.h"

#include <charconv>

#include "text/strings.h"

namespace tk::lsp {

bool FrameReader::Fill() {
    if (ended_)
        return false;
    if (pos_ > 0 && pos_ == buffer_.size()) {
        buffer_.clear();
        pos_ = 0;
    } else if (pos_ > 65536) {
        buffer_.erase(0, pos_);
        pos_ = 0;
    }
    char chunk[65536];
    std::size_t n = read_(chunk, sizeof chunk);
    if (n == 0) {
        ended_ = true;
        return false;
    }
    buffer_.append(chunk, n);
    return true;
}

// Everything up to the blank line. Accepts LF-only line ends too, since
// hand-written clients send them.
bool FrameReader::ReadHeaderBlock(std::string& block, bool& tooLong) {
    tooLong = false;
    for (;;) {
        std::string_view rest(buffer_.data() + pos_, buffer_.size() - pos_);
        std::size_t crlf = rest.find("\r\n\r\n");
        std::size_t lf = rest.find("\n\n");
        std::size_t end = std::min(crlf, lf);
        if (end != std::string_view::npos && end <= kMaxHeader) {
            std::size_t skip = end == crlf ? 4 : 2;
            block.assign(rest.substr(0, end));
            pos_ += end + skip;
            return true;
        }
        if (rest.size() > kMaxHeader) {
            // Skip to the next line that could start a header.
            std::size_t next = rest.find("Content-Length", 1);
            tooLong = true;
            pos_ += next == std::string_view::npos ? rest.size() : next;
            return true;
        }
        if (!Fill()) {
            block.assign(rest);
            pos_ = buffer_.size();
            return !block.empty() && block.find_first_not_of("\r\n") != std::string::npos;
        }
    }
}

bool ParseHeaders(std::string_view block, std::size_t& length, std::string& error) {
    bool found = false;
    while (!block.empty()) {
        std::size_t eol = block.find('\n');
        std::string_view line = block.substr(0, eol);
        block = eol == std::string_view::npos ? std::string_view{} : block.substr(eol + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty())
            continue;
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            error = "header line without a colon";
            return false;
        }
        std::string_view name = TrimView(line.substr(0, colon));
        std::string_view value = TrimView(line.substr(colon + 1));
        if (!EqualsNoCase(name, "Content-Length"))
            continue; // Content-Type and anything else are not needed
        std::size_t n = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (ec != std::errc() || end != value.data() + value.size() || value.empty()) {
            error = "Content-Length is not a number";
            return false;
        }
        if (n > kMaxContent) {
            error = "Content-Length too large";
            return false;
        }
        length = n;
        found = true;
    }
    if (!found)
        error = "no Content-Length header";
    return found;
}

Frame FrameReader::Next() {
    std::string block;
    bool tooLong;
    if (!ReadHeaderBlock(block, tooLong))
        return {Frame::End, {}, {}};
    if (tooLong)
        return {Frame::BadHeader, {}, "header block too long"};
    std::size_t length = 0;
    std::string error;
    if (!ParseHeaders(block, length, error))
        return {Frame::BadHeader, {}, error};
    while (buffer_.size() - pos_ < length)
        if (!Fill())
            return {Frame::End, {}, {}};
    Frame frame{Frame::Message, buffer_.substr(pos_, length), {}};
    pos_ += length;
    return frame;
}

bool FrameWriter::Write(std::string_view body) {
    std::string frame = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    frame += body;
    std::lock_guard lock(mutex_);
    return write_(frame);
}

} // namespace tk::lsp
