// Any bytes as ZEMLIX.ini: the reader must take them without fault, and what
// it read must survive a write and a second read when the values are ones
// the program itself writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zemlix::Preferences preferences;
    zemlix::ParsePreferences(std::string_view(reinterpret_cast<const char*>(data), size), preferences);
    if (preferences.recentFiles.size() > zemlix::kMaxRecentFiles) std::abort();

    const auto isDigit = [](int value) { return value >= 0 && value <= 9; };
    const bool writable = isDigit(preferences.downloadVia) && isDigit(preferences.receiveVia) &&
                          isDigit(preferences.speedIndex) && isDigit(preferences.autoOpenLast) &&
                          isDigit(preferences.alwaysOnTop) && preferences.comPort >= 1 && preferences.comPort <= 255;
    if (writable) {
        const std::string written = zemlix::FormatPreferences(preferences);
        if (written.size() <= zemlix::kMaxPreferencesFileBytes) {
            zemlix::Preferences again;
            zemlix::ParsePreferences(written, again);
            if (zemlix::FormatPreferences(again) != written) std::abort();
        }
    }
    return 0;
}
