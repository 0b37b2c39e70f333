#pragma once
// The Template as the terminal receives it: 20000 bytes read by fixed
// offsets, sent as 200 blocks of 100 bytes.
#include <array>
#include <cstddef>
#include <cstdint>

#include "model/Template.h"

namespace zemlix {

constexpr size_t kDownloadImageSize = 20000;
constexpr size_t kDownloadImageUsed = 18830;  // the rest stays zero

using DownloadImage = std::array<uint8_t, kDownloadImageSize>;

// Image offsets of the members.
constexpr size_t kImageReaderSettings = 0;
constexpr size_t kImageMenus = 23;
constexpr size_t kImageForms = 3523;
constexpr size_t kImageLookups = 15673;
constexpr size_t kImagePrompts = 16039;
constexpr size_t kImageReservedBlock = 18507;
constexpr size_t kImageTerminalSettings = 18562;

// Writes bytes 0..18829 of the image from the Template, which it does not
// change; bytes 18830..19999 are never written, so an image that starts
// zeroed keeps them zero. The caller runs NormaliseForms and
// PrepareForDownload first.
void BuildDownloadImage(const Template& t, DownloadImage& image);

// What a download does to the Template and sends: NormaliseForms and
// PrepareForDownload in place, then the image, zeroed first.
void MakeDownloadImage(Template& t, DownloadImage& image);

}  // namespace zemlix
