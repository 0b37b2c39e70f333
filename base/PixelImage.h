#pragma once
// A plain 8-bit RGB picture in memory, drawn by the core without any window
// system, and its PNG encoding (libpng). Drawing is clipped to the picture.
#include <cstdint>
#include <string>
#include <vector>

namespace zemlix {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

struct PixelImage {
    PixelImage() = default;
    PixelImage(int width, int height, Rgb ground);

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel

    Rgb At(int x, int y) const;
    void Set(int x, int y, Rgb colour);
    void FillRect(int x, int y, int w, int h, Rgb colour);
    // `source` with its top-left corner at x, y.
    void Blit(const PixelImage& source, int x, int y);
    // Every pixel as a square of factor x factor pixels.
    PixelImage Scaled(int factor) const;
};

// The picture as a PNG file: 8-bit RGB, no time or text chunks, so the same
// picture always gives the same bytes.
std::string EncodePng(const PixelImage& image);

}  // namespace zemlix
