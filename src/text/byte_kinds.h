#pragma once
// Which kinds of byte a text holds, without regard to case, in one 64-bit
// word: a letter of either case is one kind, every ASCII sign is its own
// kind, the digits are one, the bytes above 127 one. A needle whose kinds
// are not all in a text's set cannot be in that text, whatever its case, so
// one AND rules it out before any search.

#include <array>
#include <cstdint>
#include <string_view>

namespace tk {

using ByteKinds = std::uint64_t;

namespace byte_kinds {

constexpr unsigned KindOf(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= '0' && c <= '9')
        return 26;
    if (c == ' ')
        return 27;
    if (c >= 0x80)
        return 28; // Windows-1252 folds these among themselves only
    if (c < ' ' || c == 0x7F)
        return 29;
    // The 32 ASCII signs take 30 to 61.
    constexpr std::string_view kSigns = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
    return 30 + static_cast<unsigned>(kSigns.find(static_cast<char>(c)));
}

inline constexpr std::array<ByteKinds, 256> kBit = [] {
    std::array<ByteKinds, 256> t{};
    for (unsigned c = 0; c < 256; ++c)
        t[c] = ByteKinds{1} << KindOf(static_cast<unsigned char>(c));
    return t;
}();

} // namespace byte_kinds

constexpr ByteKinds KindOf(char c) {
    return byte_kinds::kBit[static_cast<unsigned char>(c)];
}

constexpr ByteKinds KindsOf(std::string_view text) {
    ByteKinds kinds = 0;
    for (char c : text)
        kinds |= KindOf(c);
    return kinds;
}

// Whether a text whose kinds are `held` may hold a text of kinds `needed`.
constexpr bool MayHoldKinds(ByteKinds held, ByteKinds needed) {
    return (held & needed) == needed;
}

// A needle written in the program, its kinds worked out as it is built.
struct KindsNeedle {
    consteval KindsNeedle(const char* literal) : text(literal), kinds(KindsOf(text)) {}
    std::string_view text;
    ByteKinds kinds;
};

} // namespace tk
