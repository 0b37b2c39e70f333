// The lookup-file splitter: every frame is the line (no CR, no LF), its
// checksum and its only CR, and no line is longer than 257 bytes.
#include <cstdlib>

#include "link/Download.h"

using namespace zemlix;

namespace {

bool Sound(const std::string& f) {
    if (f.size() < 3 || f.size() > kLookupLineMax + 3 || f.back() != '\r') return false;
    const size_t line = f.size() - 3;
    if (f.find_first_of("\r\n") < line) return false;
    unsigned sum = 0;
    for (size_t i = 0; i < line; ++i) sum += static_cast<uint8_t>(f[i]);
    const unsigned high = (sum >> 8) & 0xFF, low = sum & 0xFF;
    return static_cast<uint8_t>(f[line]) == (high == 0x0D ? 0x0E : high) &&
           static_cast<uint8_t>(f[line + 1]) == (low == 0x0D ? 0x0E : low);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LookupLineSplitter splitter;
    const auto check = [](const std::string& frame) {
        if (!Sound(frame)) std::abort();
        return true;
    };
    // Fed in two pieces, to cross a piece boundary anywhere.
    const size_t half = size / 2;
    if (splitter.Feed(data, half, check) && splitter.Feed(data + half, size - half, check)) splitter.Finish(check);
    return 0;
}
