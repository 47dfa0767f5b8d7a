#pragma once
// One file's search read a piece at a time, so a file of any size needs a
// buffer of about one piece (more only for a line longer than that): the
// memory of a search does not grow with the files it reads.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "finder/file_scan.h"

#ifdef _WIN32
// The C library of Windows has no memrchr.
inline const void* memrchr(const void* data, int c, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0)
        if (p[--size] == static_cast<unsigned char>(c))
            return p + size;
    return nullptr;
}
#endif

namespace tk {

inline constexpr std::size_t kScanPiece = std::size_t{1} << 18;

// Reads through `read(data, room)` (bytes read, 0 at the end) into
// `buffer`, which the caller keeps from file to file, and calls
// `found(line)` for each matching line in order. The line's views last
// until `found` returns.
template <class Read, class Found>
void ScanInPieces(const TextFinder& finder, std::string_view text, MatchKind kind,
                  std::string& buffer, Read read, Found found) {
    if (buffer.size() < kScanPiece)
        buffer.resize(kScanPiece);
    std::size_t have = 0;
    long line = 1;
    std::string title = "declarations";
    bool ended = false;
    while (!ended) {
        if (have == buffer.size())
            buffer.resize(buffer.size() * 2); // one line fills the buffer
        while (have < buffer.size()) {
            std::size_t n = read(buffer.data() + have, buffer.size() - have);
            if (n == 0) {
                ended = true;
                break;
            }
            have += n;
        }
        std::size_t cut = have;
        if (!ended) {
            const void* lf = ::memrchr(buffer.data(), '\n', have);
            if (!lf)
                continue;
            cut = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer.data()) + 1;
        }
        FileScan scan(finder, text, std::string_view(buffer.data(), cut), line, title);
        FoundLine hit;
        while (scan.Next(kind, hit))
            found(hit);
        if (!ended) {
            line = scan.EndLine();
            title = std::string(scan.EndTitle());
            std::memmove(buffer.data(), buffer.data() + cut, have - cut);
            have -= cut;
        }
    }
}

// A file cut into pieces of about `piece` bytes for several threads: piece
// k holds the lines that start in [k * piece, (k + 1) * piece), so each
// line is in one piece and the pieces in turn are the file. A piece is
// empty where one line runs through it.
inline std::size_t PieceCount(std::uint64_t size, std::size_t piece) {
    return static_cast<std::size_t>((size + piece - 1) / piece);
}

// Reads piece k of a file of `size` bytes through `readAt(data, room,
// offset)` (bytes read, 0 at the end) into `buffer`, and returns it.
template <class ReadAt>
std::string_view ReadPieceOfLines(ReadAt readAt, std::uint64_t size, std::size_t piece,
                                  std::size_t k, std::string& buffer) {
    // The line feeds in [from, to) end the lines before this piece's lines.
    const std::uint64_t start = std::uint64_t{k} * piece;
    const std::uint64_t from = k == 0 ? 0 : start - 1;
    const std::uint64_t to = std::min<std::uint64_t>(size, start + piece - 1);
    if (from >= to)
        return {};
    // Room for the last line past the piece too, so the buffer is not
    // grown (and copied) for it.
    if (buffer.capacity() < piece + piece / 4)
        buffer.reserve(piece + piece / 4);
    std::size_t have = 0;
    auto readMore = [&](std::size_t want) {
        if (buffer.size() < have + want)
            buffer.resize(have + want);
        std::size_t n = readAt(buffer.data() + have, want, from + have);
        have += n;
        return n;
    };
    const auto wanted = static_cast<std::size_t>(to - from);
    while (have < wanted && readMore(wanted - have) > 0) {
    }
    std::size_t begin = 0;
    if (k > 0) {
        const void* lf = std::memchr(buffer.data(), '\n', have);
        if (!lf)
            return {};
        begin = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer.data()) + 1;
    }
    // The last line goes on to its line feed, past the piece.
    std::size_t looked = have;
    if (have == wanted) {
        while (true) {
            const void* lf = std::memchr(buffer.data() + looked, '\n', have - looked);
            if (lf) {
                have = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer.data()) + 1;
                break;
            }
            looked = have;
            if (readMore(std::max<std::size_t>(4096, have - wanted)) == 0)
                break;
        }
    }
    return std::string_view(buffer.data() + begin, have - begin);
}

} // namespace tk
