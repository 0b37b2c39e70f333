// The lookup-file reader: every frame is the line (no LF), its checksum and
// its only CR.
#include <cstdlib>

#include "link/Download.h"

using namespace zemlix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    const LookupLines lines = SplitLookupLines(file);
    size_t lastEnd = 0;
    for (const LookupFrame& f : lines.frames) {
        if (f.frame.size() < 3 || f.frame.back() != '\r' || f.frame.find('\r') != f.frame.size() - 1 ||
            f.frame.find('\n') < f.frame.size() - 3 || f.end < lastEnd || f.end > size) {
            std::abort();
        }
        unsigned sum = 0;
        for (size_t i = 0; i + 3 < f.frame.size(); ++i) sum += static_cast<uint8_t>(f.frame[i]);
        const unsigned high = (sum >> 8) & 0xFF, low = sum & 0xFF;
        if (static_cast<uint8_t>(f.frame[f.frame.size() - 3]) != (high == 0x0D ? 0x0E : high) ||
            static_cast<uint8_t>(f.frame[f.frame.size() - 2]) != (low == 0x0D ? 0x0E : low)) {
            std::abort();
        }
        lastEnd = f.end;
    }
    return 0;
}
