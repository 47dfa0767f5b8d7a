/*
 * Turns positions, ranges and file paths into their wire form and back. Incoming JSON is checked
 * for shape before it is read, and a mismatch is thrown as a ProtocolError with InvalidParams.
 * Answers are built either as Json values, which Dump turns into text, or by appending JSON text
 * straight to a string.
 */
#include "lsp/protocol.h"

namespace tk::lsp {

Json ToJson(Position position) {
    return {{"line", position.line}, {"character", position.character}};
}

Json ToJson(const Range& range) {
    return {{"start", ToJson(range.start)}, {"end", ToJson(range.end)}};
}

Position PositionFrom(const Json& value) {
    // The contains tests must come first: operator[] on a const Json has no defined result for a
    // missing key. Negative numbers pass this check.
    if (!value.is_object() || !value.contains("line") || !value.contains("character") ||
        !value["line"].is_number_integer() || !value["character"].is_number_integer())
        throw ProtocolError(error_code::InvalidParams, "a position needs line and character");
    return {value["line"].get<long>(), value["character"].get<long>()};
}

Range RangeFrom(const Json& value) {
    if (!value.is_object() || !value.contains("start") || !value.contains("end"))
        throw ProtocolError(error_code::InvalidParams, "a range needs start and end");
    return {PositionFrom(value["start"]), PositionFrom(value["end"])};
}

namespace {

// Returns -1 for a character that is no hex digit, which lets PathFromUri tell a real escape from
// a stray percent sign.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

namespace {

bool IsDriveAt(std::string_view path, std::size_t at) {
    return path.size() >= at + 2 && path[at + 1] == ':' &&
           ((path[at] >= 'A' && path[at] <= 'Z') || (path[at] >= 'a' && path[at] <= 'z'));
}

} // namespace

std::string PathFromUri(std::string_view uri, PathStyle style) {
    constexpr std::string_view kScheme = "file://";
    if (uri.size() < kScheme.size() || uri.substr(0, kScheme.size()) != kScheme)
        throw ProtocolError(error_code::InvalidParams,
                            "only file: URIs are served: " + std::string(uri));
    std::string_view rest = uri.substr(kScheme.size());
    // "file://host/path": "localhost" (or none) is this machine; on Windows
    // another host is a share.
    std::size_t slash = rest.find('/');
    std::string_view host = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    std::string path;
    if (style == PathStyle::Windows && !host.empty() && host != "localhost")
        path = "//" + std::string(host);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // "%20" gives 2 * 16 + 0 = 32, a space. A broken or cut-off escape falls through and its
        // percent sign is kept as it stands. An escaped "#" is added here and stays in the path,
        // while a bare one ends it.
        if (rest[i] == '%') {
            int hi = i + 1 < rest.size() ? HexValue(rest[i + 1]) : -1;
            int lo = i + 2 < rest.size() ? HexValue(rest[i + 2]) : -1;
            if (hi >= 0 && lo >= 0) {
                path += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        if (rest[i] == '?' || rest[i] == '#')
            break;
        path += rest[i];
    }
    if (path.empty())
        throw ProtocolError(error_code::InvalidParams, "a file URI without a path");
    if (style == PathStyle::Windows) {
        // Runs after decoding, so "/c%3A/a" is seen as a drive too: it becomes "c:/a", then
        // "c:\a".
        if (path[0] == '/' && IsDriveAt(path, 1))
            path.erase(0, 1);
        for (char& c : path)
            if (c == '/')
                c = '\\';
    }
    return path;
}

std::string UriFromPath(std::string_view path, PathStyle style) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    std::string windows;
    if (style == PathStyle::Windows) {
        windows.assign(path);
        for (char& c : windows)
            if (c == '\\')
                c = '/';
        path = windows;
        if (path.starts_with("//")) {
            path.remove_prefix(2); // the share's host takes the URI's host place
        } else if (IsDriveAt(path, 0)) {
            // The drive is written here because the loop below would escape its colon as "%3A".
            uri += '/';
            uri += path.substr(0, 2);
            path.remove_prefix(2);
        }
    }
    // The bytes must be unsigned: with a signed char, c >> 4 would be negative for bytes above 127
    // and index outside kHex. The byte 0xE9 becomes "%E9".
    for (unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

void AppendString(std::string& out, std::string_view utf8) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void AppendRange(std::string& out, const Range& range) {
    out += R"({"start":{"line":)" + std::to_string(range.start.line) + R"(,"character":)" +
           std::to_string(range.start.character) + R"(},"end":{"line":)" +
           std::to_string(range.end.line) + R"(,"character":)" +
           std::to_string(range.end.character) + "}}";
}

void AppendLocation(std::string& out, std::string_view uri, const Range& range) {
    out += R"({"uri":)";
    AppendString(out, uri);
    out += R"(,"range":)";
    AppendRange(out, range);
    out += '}';
}

std::string Dump(const Json& value) {
    // The replace handler matters: the library's default one throws on invalid UTF-8.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace tk::lsp
