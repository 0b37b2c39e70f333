#pragma once
// PNG bytes read back into pixels (libpng's simplified reader), so tests see
// what a viewer of the file sees.
#include <png.h>

#include <string>

#include "base/PixelImage.h"

namespace zemlix::testing {

// An empty picture when the bytes are no PNG.
inline PixelImage DecodePng(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return PixelImage();
    image.format = PNG_FORMAT_RGB;
    PixelImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return PixelImage();
    return out;
}

// Base64 text (RFC 4648, with padding) as bytes; what is no digit is skipped.
inline std::string FromBase64(const std::string& text) {
    static const std::string kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const size_t v = kDigits.find(c);
        if (v == std::string::npos) continue;
        bits = bits << 6 | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>(bits >> count & 0xFF);
        }
    }
    return out;
}

}  // namespace zemlix::testing
