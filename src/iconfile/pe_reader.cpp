// The icon groups of 32- and 64-bit PE executables: the resource directory
// (type, name, language), the group icon resources and the icons they name.

#include <map>
#include <set>

#include "iconfile/icon_file.h"

namespace tk::icons {

namespace {

constexpr std::uint32_t kIconType = 3, kGroupIconType = 14;
constexpr std::uint32_t kMaxSections = 96;

// Where a section lies in memory and in the file. span is the larger of its virtual and raw sizes,
// so an address can fall within span and still have no bytes in the file.
struct Section {
    std::uint64_t va, span, raw, rawSize;
};

// One decoded directory entry. nameOrId is an offset to a string when named is set, else a numeric
// id; offset leads to a further directory when directory is set, else to a data entry.
struct Entry {
    std::uint32_t nameOrId;
    bool named;
    std::uint32_t offset; // within the resource section
    bool directory;
};

// Reads one executable, once: sections_ and visited_ fill up during Read and are not reset, so
// each file needs a new object. The bytes must stay alive throughout, as the views only borrow
// them.
class PeResources {
public:
    explicit PeResources(std::string_view bytes) : v_(bytes) {}

    IconFile Read() {
        const std::uint32_t pe = v_.U32(0x3C, "executable header offset");
        if (v_.U32(pe, "PE header") != 0x00004550u)
            throw IconError("not a PE executable");
        const std::uint64_t coff = std::uint64_t{pe} + 4;
        const unsigned sections = v_.U16(coff + 2, "file header");
        const unsigned optSize = v_.U16(coff + 16, "file header");
        const std::uint64_t opt = coff + 20;
        const unsigned magic = v_.U16(opt, "optional header");
        IconFile file;
        std::uint64_t dirs, countAt;
        // The 64-bit optional header places the directory count and the directories 16 bytes later
        // than the 32-bit one; the rest of the walk is the same for both.
        if (magic == 0x10B) {
            file.kind = IconFileKind::Pe32;
            countAt = opt + 92;
            dirs = opt + 96;
        } else if (magic == 0x20B) {
            file.kind = IconFileKind::Pe64;
            countAt = opt + 108;
            dirs = opt + 112;
        } else {
            throw IconError("unknown optional header magic " + std::to_string(magic));
        }
        if (sections > kMaxSections)
            throw IconError(std::to_string(sections) + " sections (at most 96)");
        const std::uint64_t sectionTable = opt + optSize;
        // Covers the reads in the loop below, which therefore pass empty labels.
        v_.Need(sectionTable, std::uint64_t{sections} * 40, "section table");
        for (unsigned i = 0; i < sections; ++i) {
            std::uint64_t s = sectionTable + std::uint64_t{i} * 40;
            std::uint64_t vsize = v_.U32(s + 8, ""), rawSize = v_.U32(s + 16, "");
            sections_.push_back(
                {v_.U32(s + 12, ""), std::max(vsize, rawSize), v_.U32(s + 20, ""), rawSize});
        }
        // The resource table is the third data directory, when there is one.
        if (countAt + 4 > opt + optSize || v_.U32(countAt, "optional header") <= 2 ||
            dirs + 24 > opt + optSize)
            return file;
        rsrc_ = v_.U32(dirs + 16, "resource directory entry");
        if (rsrc_ == 0)
            return file;

        // An icon that cannot be found spoils only the images that use it.
        struct Icon {
            std::optional<ByteView> data;
            std::string error;
        };
        // Icons and groups are collected over the whole type directory before a group is resolved,
        // so it does not matter which type comes first. When an id occurs twice, emplace keeps the
        // first.
        std::map<std::uint32_t, Icon> icons;
        std::vector<std::pair<std::string, ByteView>> groups;
        for (const Entry& type : ReadDirectory(0)) {
            if (type.named || (type.nameOrId != kIconType && type.nameOrId != kGroupIconType))
                continue;
            if (!type.directory)
                throw IconError("resource type without a directory");
            for (const Entry& name : ReadDirectory(type.offset)) {
                if (type.nameOrId == kGroupIconType) {
                    // A fault in a group's own data is not caught here and ends the whole read,
                    // unlike that of a single icon below.
                    groups.emplace_back(Name(name), Leaf(name));
                } else if (!name.named) {
                    Icon icon;
                    try {
                        icon.data = Leaf(name);
                    } catch (const IconError& e) {
                        icon.error = e.what();
                    }
                    icons.emplace(name.nameOrId, std::move(icon));
                }
            }
        }
        PixelBudget budget;
        int imagesLeft = kMaxImagesPerFile;
        for (auto& [groupName, data] : groups) {
            IconGroup g = ReadIconGroup(
                data,
                [&](std::uint16_t id) -> std::optional<ByteView> {
                    // Two outcomes are kept apart: an id that is not in the file gives nullopt,
                    // while an icon whose data could not be located raises its stored reason.
                    auto it = icons.find(id);
                    if (it == icons.end())
                        return std::nullopt;
                    if (!it->second.data)
                        throw IconError(it->second.error);
                    return it->second.data;
                },
                budget, imagesLeft);
            g.name = groupName;
            file.groups.push_back(std::move(g));
        }
        return file;
    }

private:
    // The file offset of `length` bytes at a relative virtual address.
    std::uint64_t Offset(std::uint64_t rva, std::uint64_t length, const char* what) const {
        // The first section that contains the address decides. With va 0x1000 and raw 0x400,
        // address 0x1234 is 0x234 into the section and maps to file offset 0x634.
        for (const Section& s : sections_)
            if (rva >= s.va && rva - s.va < s.span) {
                std::uint64_t in = rva - s.va;
                // Comparing with the bytes left avoids a sum, and rejects addresses in the part of
                // a section that exists only in memory.
                if (in > s.rawSize || length > s.rawSize - in)
                    throw IconError(std::string(what) + " lies outside its section's file data");
                v_.Need(s.raw + in, length, what);
                return s.raw + in;
            }
        throw IconError(std::string(what) + " is in no section");
    }

    std::vector<Entry> ReadDirectory(std::uint32_t offset) {
        // Each directory is read once: a second visit is a loop or a shared
        // subtree, and either could multiply the work without bound.
        if (!visited_.insert(offset).second)
            throw IconError("the resource directory at " + std::to_string(offset) +
                            " is reached twice (a loop)");
        const std::uint64_t at = Offset(rsrc_ + std::uint64_t{offset}, 16, "resource directory");
        // Named entries and numbered entries are counted separately but stored in one run after
        // the 16-byte header.
        const std::uint64_t count =
            std::uint64_t{v_.U16(at + 12, "")} + v_.U16(at + 14, "resource directory");
        // Called only for its check that the entries lie within the file data; the loop goes on
        // from at.
        Offset(rsrc_ + std::uint64_t{offset} + 16, count * 8, "resource directory entries");
        std::vector<Entry> entries;
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint32_t name = v_.U32(at + 16 + i * 8, "");
            std::uint32_t target = v_.U32(at + 20 + i * 8, "");
            // The top bit of each word is a flag and the rest its value: target 0x80000030 is a
            // directory at 0x30, while 0x30 alone is a data entry there.
            entries.push_back(
                {name & 0x7FFFFFFFu, (name >> 31) != 0, target & 0x7FFFFFFFu, (target >> 31) != 0});
        }
        return entries;
    }

    // The data of a name entry: its first language's leaf.
    ByteView Leaf(const Entry& name) {
        // A name entry may point straight at its data entry, without a language level between
        // them.
        std::uint32_t dataEntry = name.offset;
        if (name.directory) {
            std::vector<Entry> languages = ReadDirectory(name.offset);
            if (languages.empty())
                throw IconError("resource without a language");
            if (languages.front().directory)
                throw IconError("resource directory deeper than three levels");
            dataEntry = languages.front().offset;
        }
        const std::uint64_t at =
            Offset(rsrc_ + std::uint64_t{dataEntry}, 16, "resource data entry");
        const std::uint32_t rva = v_.U32(at, ""), size = v_.U32(at + 4, "");
        // The data entry holds an address relative to the image, not to the resource section, so
        // rsrc_ is not added here as it is for directories and names.
        return v_.Slice(Offset(rva, size, "resource data"), size, "resource data");
    }

    // An id becomes "#5". A stored name is a 16-bit length followed by that many 16-bit
    // characters, of which printable ASCII is kept and the others turn into '?'.
    std::string Name(const Entry& e) const {
        if (!e.named)
            return "#" + std::to_string(e.nameOrId);
        // The name is only a label, so one that cannot be read costs the label and not the group.
        try {
            std::uint64_t at = Offset(rsrc_ + std::uint64_t{e.nameOrId}, 2, "resource name");
            unsigned length = v_.U16(at, "");
            v_.Need(at + 2, std::uint64_t{length} * 2, "resource name");
            std::string out;
            for (unsigned i = 0; i < length; ++i) {
                unsigned c = v_.U16(at + 2 + std::uint64_t{i} * 2, "");
                out += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
            }
            return out;
        } catch (const IconError&) {
            return "?";
        }
    }

    ByteView v_;
    std::vector<Section> sections_;
    // Relative virtual address of the resource section's root directory; directory, data entry and
    // name offsets are added to it.
    std::uint64_t rsrc_ = 0;
    // Directory offsets already read, relative to rsrc_.
    std::set<std::uint32_t> visited_;
};

} // namespace

IconFile ReadPeIcons(std::string_view bytes) {
    // The reader may end with this statement, because the returned images own their pixels and do
    // not refer back to it.
    return PeResources(bytes).Read();
}

} // namespace tk::icons
