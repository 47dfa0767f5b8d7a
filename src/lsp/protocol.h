#pragma once
// The protocol's vocabulary: error codes, positions and ranges as JSON,
// and file URIs.

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "lsp/text_document.h"

namespace tk::lsp {

using Json = nlohmann::json;

namespace error_code {
inline constexpr int ParseError = -32700;
inline constexpr int InvalidRequest = -32600;
inline constexpr int MethodNotFound = -32601;
inline constexpr int InvalidParams = -32602;
inline constexpr int InternalError = -32603;
inline constexpr int ServerNotInitialized = -32002;
inline constexpr int RequestFailed = -32803;
inline constexpr int RequestCancelled = -32800;
} // namespace error_code

// Thrown by a handler to answer its request with an error.
struct ProtocolError : std::runtime_error {
    ProtocolError(int code, const std::string& message) : std::runtime_error(message), code(code) {}
    int code;
};

Json ToJson(Position position);
Json ToJson(const Range& range);
// Raise InvalidParams when the value is not a position or range.
Position PositionFrom(const Json& value);
Range RangeFrom(const Json& value);

// How this platform writes a path: Windows has drive letters ("C:\\a" is
// "file:///C:/a") and shares ("\\\\host\\a" is "file://host/a").
enum class PathStyle { Posix, Windows };
#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

// "file:///a%20b/c.bas" to "/a b/c.bas"; raises InvalidParams for
// another scheme.
std::string PathFromUri(std::string_view uri, PathStyle style = kNativePathStyle);
std::string UriFromPath(std::string_view path, PathStyle style = kNativePathStyle);

// JSON text with any invalid UTF-8 replaced, so a reply is always sent.
std::string Dump(const Json& value);

// Written directly, for answers with thousands of entries: a quoted JSON
// string of valid UTF-8, a range, a location.
void AppendString(std::string& out, std::string_view utf8);
void AppendRange(std::string& out, const Range& range);
void AppendLocation(std::string& out, std::string_view uri, const Range& range);

} // namespace tk::lsp
