#include "lsp/transport.h"

#include <charconv>

#include "text/strings.h"

namespace tk::lsp {

namespace {

// Whole "Name: value" lines, each name a token.
bool IsHeaderLines(std::string_view text) {
    if (!text.ends_with('\n'))
        return false;
    while (!text.empty()) {
        std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        std::size_t colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos)
            return false;
        for (char c : line.substr(0, colon))
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '-'))
                return false;
    }
    return true;
}

} // namespace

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
        if (end <= kMaxHeader) { // npos, none found, is past the limit too
            std::size_t skip = end == crlf ? 4 : 2;
            block.assign(rest.substr(0, end));
            blockStart_ = pos_;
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
    // Bytes before the header (a stray write, or the rest of a message a
    // wrong length cut short) are reported; reading resumes at the header.
    if (std::size_t at = block.rfind("Content-Length:"); at != std::string::npos && at > 0) {
        if (!IsHeaderLines(std::string_view(block).substr(0, at))) {
            pos_ = blockStart_ + at;
            return {Frame::BadHeader, {}, "bytes before the header"};
        }
    }
    std::size_t length = 0;
    std::string error;
    if (!ParseHeaders(block, length, error))
        return {Frame::BadHeader, {}, error};
    // A body that cannot be an object and runs into the next header is cut
    // there, without waiting for bytes a wrong length promised.
    auto cutAt = [&](std::string_view body) -> std::size_t {
        std::size_t first = body.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos || body[first] == '{')
            return std::string_view::npos;
        return body.find("Content-Length:", 1);
    };
    while (buffer_.size() - pos_ < length) {
        std::string_view partial(buffer_.data() + pos_, buffer_.size() - pos_);
        if (std::size_t cut = cutAt(partial); cut != std::string_view::npos) {
            Frame frame{Frame::Message, std::string(partial.substr(0, cut)), {}};
            pos_ += cut;
            return frame;
        }
        if (!Fill())
            return {Frame::End, {}, {}};
    }
    Frame frame{Frame::Message, buffer_.substr(pos_, length), {}};
    // A body that is no JSON object but holds the next header was cut short
    // by a wrong length: reading resumes at that header, so one bad length
    // does not swallow the messages after it.
    std::string_view body = TrimView(frame.body);
    if (body.empty() || body.front() != '{' || body.back() != '}') {
        std::size_t next = frame.body.find("Content-Length:", 1);
        if (next != std::string::npos) {
            frame.body.resize(next);
            length = next;
        }
    }
    pos_ += length;
    return frame;
}

bool FrameWriter::Write(std::string_view body) {
    std::string header = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    // Header and body written apart: a large answer is not copied again.
    std::lock_guard lock(mutex_);
    return write_(header) && write_(body);
}

} // namespace tk::lsp
