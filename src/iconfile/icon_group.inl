// Template part of icon_file.h: reading a group icon resource.

namespace tk::icons {

template <class Find>
IconGroup ReadIconGroup(const ByteView& group, Find findIcon, PixelBudget& budget,
                        int& imagesLeft) {
    IconGroup g;
    const unsigned count = group.U16(4, "icon group header");
    group.Need(6, std::uint64_t{count} * 14, "icon group entries");
    for (unsigned i = 0; i < count; ++i) {
        if (imagesLeft-- <= 0)
            throw IconError("more than " + std::to_string(kMaxImagesPerFile) + " images");
        const std::uint16_t id = group.U16(6 + std::uint64_t{i} * 14 + 12, "icon group entry");
        IconEntry e;
        try {
            std::optional<ByteView> data = findIcon(id);
            if (!data)
                throw IconError("icon resource " + std::to_string(id) + " is missing");
            e.image = DecodeIconImage(*data, budget);
        } catch (const IconError& err) {
            e.error = err.what();
        }
        g.entries.push_back(std::move(e));
    }
    return g;
}

} // namespace tk::icons
