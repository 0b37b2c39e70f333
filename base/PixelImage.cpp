/*
 * Holds an RGB picture as rows of 3-byte pixels and encodes it to PNG through libpng. Set,
 * FillRect and Blit clip against the picture's bounds, while At reads without a check. Scaled
 * builds an enlarged copy, and EncodePng writes the rows top to bottom into a string.
 */
#include "base/PixelImage.h"

#include <png.h>

#include <algorithm>

namespace zemlix {

// The size is computed in size_t so width*height*3 does not overflow int; every pixel then gets
// the ground colour.
PixelImage::PixelImage(int w, int h, Rgb ground) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3) {
    FillRect(0, 0, w, h, ground);
}

Rgb PixelImage::At(int x, int y) const {
    // Pixel x,y starts at byte (y*width + x)*3; nothing is checked, so x and y must lie inside the
    // picture.
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return Rgb{p[0], p[1], p[2]};
}

void PixelImage::Set(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
}

void PixelImage::FillRect(int x, int y, int w, int h, Rgb colour) {
    // Clamped to the picture: FillRect(-2, 0, 5, 1, c) on a 10-wide picture fills columns 0 to 2
    // only; a rectangle wholly outside gives an empty range.
    const int left = std::max(x, 0), right = std::min(x + w, width);
    const int top = std::max(y, 0), bottom = std::min(y + h, height);
    for (int row = top; row < bottom; ++row) {
        uint8_t* p = &rgb[(static_cast<size_t>(row) * width + left) * 3];
        for (int col = left; col < right; ++col, p += 3) {
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
        }
    }
}

void PixelImage::Blit(const PixelImage& source, int x, int y) {
    const int left = std::max(x, 0), right = std::min(x + source.width, width);
    if (left >= right) return;
    for (int row = std::max(y, 0); row < std::min(y + source.height, height); ++row) {
        // Reading starts at the source pixel that lands on column `left`, so a source placed at x
        // = -3 is copied from its fourth column.
        const uint8_t* from = &source.rgb[(static_cast<size_t>(row - y) * source.width + (left - x)) * 3];
        std::copy(from, from + (right - left) * 3, &rgb[(static_cast<size_t>(row) * width + left) * 3]);
    }
}

PixelImage PixelImage::Scaled(int factor) const {
    // A factor of 1 or less gives an unscaled copy.
    if (factor <= 1) return *this;
    PixelImage out;
    out.width = width * factor;
    out.height = height * factor;
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    const size_t outRow = static_cast<size_t>(out.width) * 3;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = &out.rgb[static_cast<size_t>(y) * factor * outRow];
        const uint8_t* from = &rgb[static_cast<size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x, from += 3)
            for (int i = 0; i < factor; ++i) std::copy(from, from + 3, row + (static_cast<size_t>(x) * factor + i) * 3);
        // The first output row is filled pixel by pixel, then copied to the factor-1 rows below
        // it: a 3x1 picture at factor 2 becomes 6x2 with both rows equal.
        for (int i = 1; i < factor; ++i) std::copy(row, row + outRow, row + i * outRow);
    }
    return out;
}

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
    // libpng's write callback appends each block to the std::string given as the io pointer.
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

}  // namespace

std::string EncodePng(const PixelImage& image) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Without the write or info struct nothing can be encoded, and an empty string reports the
    // failure.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    // libpng reports its errors by a long jump back here; only memory can fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Pictures of screens are flat areas and rows repeated: the Up filter and
    // a light compression level give a small file in a third of the time the
    // defaults take.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&image.rgb[static_cast<size_t>(y) * image.width * 3]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace zemlix
