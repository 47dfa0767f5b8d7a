#include "lsp/protocol.h"

namespace tk::lsp {

Json ToJson(Position position) {
    return {{"line", position.line}, {"character", position.character}};
}

Json ToJson(const Range& range) {
    return {{"start", ToJson(range.start)}, {"end", ToJson(range.end)}};
}

Position PositionFrom(const Json& value) {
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

std::string PathFromUri(std::string_view uri) {
    constexpr std::string_view kScheme = "file://";
    if (uri.size() < kScheme.size() || uri.substr(0, kScheme.size()) != kScheme)
        throw ProtocolError(error_code::InvalidParams,
                            "only file: URIs are served: " + std::string(uri));
    std::string_view rest = uri.substr(kScheme.size());
    // "file://host/path": the host is dropped; "localhost" is the usual one.
    std::size_t slash = rest.find('/');
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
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
    return path;
}

std::string UriFromPath(std::string_view path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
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
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace tk::lsp
