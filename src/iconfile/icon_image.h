#pragma once
// A decoded picture: 32-bit pixels 0xAARRGGBB, top row first, with the
// colour depth it was stored in.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tk::icons {

struct Image {
    int width = 0, height = 0;
    int bitCount = 0; // bits per pixel as stored (PNG: bit depth times channels)
    bool png = false; // stored as an embedded PNG
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Why a file or one of its images cannot be read.
class IconError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Limits that keep crafted input from asking for absurd amounts of memory.
inline constexpr int kMaxSide = 4096;                      // pixels, either side
inline constexpr std::uint64_t kMaxPixels = 16u << 20;     // one image
inline constexpr std::uint64_t kMaxFilePixels = 32u << 20; // all images of one file
inline constexpr int kMaxImagesPerFile = 4096;

// Counts the pixels decoded from one file against kMaxFilePixels.
class PixelBudget {
public:
    bool CanTake(std::uint64_t pixels) const { return pixels <= kMaxFilePixels - used_; }
    void Take(std::uint64_t pixels) {
        if (!CanTake(pixels))
            throw IconError("the file's images hold more than " + std::to_string(kMaxFilePixels) +
                            " pixels in all");
        used_ += pixels;
    }

private:
    std::uint64_t used_ = 0;
};

} // namespace tk::icons
