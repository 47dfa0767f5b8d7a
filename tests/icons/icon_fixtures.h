#pragma once
// Small icon files, executables and bitmaps built byte by byte, so a test
// can say exactly what each pixel is and craft the faults it needs.

#include <cstdint>
#include <string>
#include <vector>

namespace tk::test {

inline void Put16(std::string& s, std::size_t at, unsigned v) {
    if (s.size() < at + 2)
        s.resize(at + 2);
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}
inline void Put32(std::string& s, std::size_t at, std::uint32_t v) {
    Put16(s, at, v & 0xFFFF);
    Put16(s, at + 2, v >> 16);
}
inline std::string Le16(unsigned v) {
    std::string s;
    Put16(s, 0, v);
    return s;
}
inline std::string Le32(std::uint32_t v) {
    std::string s;
    Put32(s, 0, v);
    return s;
}

// A BITMAPINFOHEADER; `rows` is the height field as stored.
inline std::string InfoHeader(int width, int rows, int bpp, std::uint32_t colorsUsed = 0,
                              std::uint32_t compression = 0) {
    std::string h(40, '\0');
    Put32(h, 0, 40);
    Put32(h, 4, static_cast<std::uint32_t>(width));
    Put32(h, 8, static_cast<std::uint32_t>(rows));
    Put16(h, 12, 1);
    Put16(h, 14, static_cast<unsigned>(bpp));
    Put32(h, 16, compression);
    Put32(h, 32, colorsUsed);
    return h;
}

// Rows are given top first; the file keeps them bottom first, padded to 4.
inline std::string BottomUp(const std::vector<std::string>& topFirst) {
    std::string out;
    for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it) {
        std::string row = *it;
        row.resize((row.size() + 3) / 4 * 4, '\0');
        out += row;
    }
    return out;
}

// An AND mask, rows top first, '1' where the background shows.
inline std::string Mask(int width, const std::vector<std::string>& topFirst) {
    std::vector<std::string> rows;
    for (const std::string& bits : topFirst) {
        std::string row((width + 7) / 8, '\0');
        for (int x = 0; x < width; ++x)
            if (bits[static_cast<std::size_t>(x)] == '1')
                row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        rows.push_back(row);
    }
    return BottomUp(rows);
}

// A 4-bit icon image: palette (0x00RRGGBB), one hex digit per pixel, mask.
inline std::string Icon4(int width, const std::vector<std::uint32_t>& palette,
                         const std::vector<std::string>& pixels,
                         const std::vector<std::string>& mask) {
    const int height = static_cast<int>(pixels.size());
    std::string s = InfoHeader(width, height * 2, 4, static_cast<std::uint32_t>(palette.size()));
    for (std::uint32_t c : palette)
        s += Le32(c);
    std::vector<std::string> rows;
    for (const std::string& p : pixels) {
        std::string row((width + 1) / 2, '\0');
        for (int x = 0; x < width; ++x) {
            int v = std::stoi(std::string(1, p[static_cast<std::size_t>(x)]), nullptr, 16);
            row[static_cast<std::size_t>(x / 2)] |= static_cast<char>(x % 2 ? v : v << 4);
        }
        rows.push_back(row);
    }
    return s + BottomUp(rows) + Mask(width, mask);
}

// A 32-bit icon image from 0xAARRGGBB pixels, rows top first, and a mask.
inline std::string Icon32(int width, const std::vector<std::vector<std::uint32_t>>& pixels,
                          const std::vector<std::string>& mask) {
    const int height = static_cast<int>(pixels.size());
    std::string s = InfoHeader(width, height * 2, 32);
    std::vector<std::string> rows;
    for (const auto& p : pixels) {
        std::string row;
        for (std::uint32_t px : p)
            row += Le32(px);
        rows.push_back(row);
    }
    return s + BottomUp(rows) + Mask(width, mask);
}

// A plain 1 x 1 icon of one colour.
inline std::string Dot(std::uint32_t rgb) {
    return Icon4(1, {rgb}, {"0"}, {"0"});
}

inline std::string IcoFile(const std::vector<std::string>& images) {
    std::string s = Le16(0) + Le16(1) + Le16(static_cast<unsigned>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    std::string data;
    for (const std::string& img : images) {
        std::string e(16, '\0');
        Put32(e, 8, static_cast<std::uint32_t>(img.size()));
        Put32(e, 12, offset + static_cast<std::uint32_t>(data.size()));
        s += e;
        data += img;
    }
    return s + data;
}

// A group icon resource naming icon resources by id.
inline std::string GroupIcon(const std::vector<unsigned>& ids) {
    std::string s = Le16(0) + Le16(1) + Le16(static_cast<unsigned>(ids.size()));
    for (unsigned id : ids) {
        std::string e(14, '\0');
        Put16(e, 12, id);
        s += e;
    }
    return s;
}

// A 16-bit executable whose group icon g shows icons[g] (icon id g + 1).
inline std::string NeFile(const std::vector<std::string>& icons, unsigned shift = 4) {
    const std::size_t n = icons.size();
    std::string s(64, '\0');
    s[0] = 'M', s[1] = 'Z';
    Put32(s, 0x3C, 64);
    std::string ne(64, '\0');
    ne[0] = 'N', ne[1] = 'E';
    const std::size_t tableAt = 128;
    // Type records: the icons, the group icons, then the end.
    const std::size_t tableSize = 2 + 2 * (8 + 12 * n) + 2;
    Put16(ne, 0x24, 64); // resource table right after the NE header
    Put16(ne, 0x26, static_cast<unsigned>(64 + tableSize));
    s += ne;
    const std::size_t unit = std::size_t{1} << shift;
    auto align = [&](std::size_t v) { return (v + unit - 1) / unit * unit; };
    std::string data;
    std::size_t at = align(tableAt + tableSize);
    std::vector<std::pair<std::size_t, std::size_t>> iconSpans, groupSpans;
    auto place = [&](const std::string& bytes, auto& spans) {
        spans.emplace_back(at + data.size(), align(bytes.size()));
        data += bytes;
        data.resize(align(data.size()), '\0');
    };
    for (const std::string& icon : icons)
        place(icon, iconSpans);
    for (std::size_t g = 0; g < n; ++g)
        place(GroupIcon({static_cast<unsigned>(g + 1)}), groupSpans);
    std::string table = Le16(shift);
    for (unsigned type : {0x8003u, 0x800Eu}) {
        table += Le16(type) + Le16(static_cast<unsigned>(n)) + Le32(0);
        const auto& spans = type == 0x8003u ? iconSpans : groupSpans;
        for (std::size_t i = 0; i < n; ++i) {
            std::string entry(12, '\0');
            Put16(entry, 0, static_cast<unsigned>(spans[i].first >> shift));
            Put16(entry, 2, static_cast<unsigned>(spans[i].second >> shift));
            Put16(entry, 6, 0x8000 | static_cast<unsigned>(i + 1));
            table += entry;
        }
    }
    table += Le16(0);
    s += table;
    s.resize(at, '\0');
    return s + data;
}
inline std::string NeFile(int groups, const std::string& icon, unsigned shift = 4) {
    return NeFile(std::vector<std::string>(static_cast<std::size_t>(groups), icon), shift);
}

// A 32-bit PE file whose only section holds the resources: `groups` group
// icons, each showing icon 1. `rootTypeTarget` replaces the group-icon type
// entry's subdirectory offset when set (to craft a loop).
inline std::string PeFile(int groups, const std::string& icon, long rootTypeTarget = -1) {
    const std::uint32_t rva = 0x1000, raw = 0x200;
    // The resource section: root, two type directories, name and language
    // directories, data entries, then the data.
    std::string r;
    auto dir = [](unsigned ids) {
        std::string d(16, '\0');
        Put16(d, 14, ids);
        return d;
    };
    auto entry = [](std::uint32_t id, std::uint32_t target, bool sub) {
        return Le32(id) + Le32(sub ? (target | 0x80000000u) : target);
    };
    const std::uint32_t iconType = 32, groupType = iconType + 24;
    const std::uint32_t iconLang = groupType + 16 + 8 * static_cast<std::uint32_t>(groups);
    const std::uint32_t groupLangs = iconLang + 24;
    const std::uint32_t dataEntries = groupLangs + 24 * static_cast<std::uint32_t>(groups);
    const std::uint32_t iconData = dataEntries + 16 * static_cast<std::uint32_t>(groups + 1);
    const std::uint32_t groupData =
        iconData + static_cast<std::uint32_t>((icon.size() + 3) / 4 * 4);
    r += dir(2) + entry(3, iconType, true) +
         entry(14, rootTypeTarget >= 0 ? static_cast<std::uint32_t>(rootTypeTarget) : groupType,
               true);
    r += dir(1) + entry(1, iconLang, true);
    r += dir(static_cast<unsigned>(groups));
    for (int g = 0; g < groups; ++g)
        r += entry(static_cast<std::uint32_t>(g + 1),
                   groupLangs + 24 * static_cast<std::uint32_t>(g), true);
    r += dir(1) + entry(1033, dataEntries, false);
    for (int g = 0; g < groups; ++g)
        r += dir(1) + entry(1033, dataEntries + 16 * static_cast<std::uint32_t>(g + 1), false);
    std::string group = GroupIcon({1});
    r += Le32(rva + iconData) + Le32(static_cast<std::uint32_t>(icon.size())) + Le32(0) + Le32(0);
    for (int g = 0; g < groups; ++g)
        r += Le32(rva + groupData) + Le32(static_cast<std::uint32_t>(group.size())) + Le32(0) +
             Le32(0);
    r += icon;
    r.resize(groupData, '\0');
    r += group;

    std::string s(64, '\0');
    s[0] = 'M', s[1] = 'Z';
    Put32(s, 0x3C, 64);
    s += std::string("PE\0\0", 4);
    std::string coff(20, '\0');
    Put16(coff, 0, 0x14C);
    Put16(coff, 2, 1);
    Put16(coff, 16, 224);
    s += coff;
    std::string opt(224, '\0');
    Put16(opt, 0, 0x10B);
    Put32(opt, 92, 16);
    Put32(opt, 96 + 16, rva);
    Put32(opt, 96 + 20, static_cast<std::uint32_t>(r.size()));
    s += opt;
    std::string section(40, '\0');
    section.replace(0, 5, ".rsrc");
    Put32(section, 8, static_cast<std::uint32_t>(r.size()));
    Put32(section, 12, rva);
    Put32(section, 16, static_cast<std::uint32_t>(r.size()));
    Put32(section, 20, raw);
    s += section;
    s.resize(raw, '\0');
    return s + r;
}

} // namespace tk::test
