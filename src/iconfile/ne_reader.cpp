// The icon groups of 16-bit NE executables: the resource table, whose
// offsets and lengths are in units of 2 to the alignment shift.

#include <map>

#include "iconfile/icon_file.h"

namespace tk::icons {

namespace {
constexpr std::uint16_t kIconType = 0x8003, kGroupIconType = 0x800E;
}

IconFile ReadNeIcons(std::string_view bytes) {
    ByteView v(bytes);
    const std::uint64_t ne = v.U32(0x3C, "executable header offset");
    if (v.U16(ne, "NE header") != 0x454E)
        throw IconError("not an NE executable");
    const std::uint64_t table = ne + v.U16(ne + 0x24, "NE header");
    const std::uint64_t residentNames = ne + v.U16(ne + 0x26, "NE header");
    IconFile file;
    file.kind = IconFileKind::Ne;
    // Without resources the table is empty and the next one starts there.
    if (table == residentNames)
        return file;
    const unsigned shift = v.U16(table, "resource table");
    if (shift >= 16)
        throw IconError("resource alignment shift of " + std::to_string(shift) + " (16 or more)");

    std::map<std::uint16_t, std::pair<std::uint64_t, std::uint64_t>> icons; // offset, length
    std::vector<std::pair<std::uint16_t, std::uint64_t>> groups;            // id, index in `spans`
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    std::uint64_t at = table + 2;
    for (;;) {
        const std::uint16_t type = v.U16(at, "resource table");
        if (type == 0)
            break;
        const unsigned count = v.U16(at + 2, "resource table");
        at += 8;
        v.Need(at, std::uint64_t{count} * 12, "resource table entries");
        for (unsigned i = 0; i < count; ++i, at += 12) {
            const std::uint64_t offset = std::uint64_t{v.U16(at, "")} << shift;
            const std::uint64_t length = std::uint64_t{v.U16(at + 2, "")} << shift;
            const std::uint16_t id = v.U16(at + 6, "");
            if (type == kIconType && (id & 0x8000))
                icons.emplace(static_cast<std::uint16_t>(id & 0x7FFF), std::pair{offset, length});
            else if (type == kGroupIconType)
                groups.emplace_back(id, spans.size()), spans.emplace_back(offset, length);
        }
    }
    // A length counts whole alignment units, so the last resource of a file
    // may claim padding the file does not have: it is read by its content.
    const std::uint64_t unit = std::uint64_t{1} << shift;
    auto slice = [&](std::pair<std::uint64_t, std::uint64_t> span, const char* what) {
        auto [offset, length] = span;
        if (offset < v.size() && offset + length > v.size() && offset + length - v.size() < unit)
            length = v.size() - offset;
        return v.Slice(offset, length, what);
    };
    PixelBudget budget;
    int imagesLeft = kMaxImagesPerFile;
    for (auto& [id, span] : groups) {
        ByteView data = slice(spans[span], "group icon resource");
        IconGroup g = ReadIconGroup(
            data,
            [&](std::uint16_t icon) -> std::optional<ByteView> {
                auto it = icons.find(icon);
                if (it == icons.end())
                    return std::nullopt;
                return slice(it->second, "icon resource");
            },
            budget, imagesLeft);
        g.name = id & 0x8000 ? "#" + std::to_string(id & 0x7FFF) : "(named)";
        file.groups.push_back(std::move(g));
    }
    return file;
}

} // namespace tk::icons
