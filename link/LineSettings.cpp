/*
 * Maps the five speed-list indices to bit rates and cradle codes through two parallel tables, and
 * a bit rate back to its index.
 */
#include "link/LineSettings.h"

namespace zemlix {

namespace {
constexpr uint32_t kSpeeds[kSpeedCount] = {115200, 57600, 38400, 19200, 9600};
constexpr uint8_t kCradleCodes[kSpeedCount] = {0x36, 0x35, 0x34, 0x33, 0x32};
}  // namespace

uint32_t SpeedOfIndex(int speedIndex) {
    return speedIndex >= 0 && speedIndex < kSpeedCount ? kSpeeds[speedIndex] : 0;
}

uint8_t CradleSpeedCode(int speedIndex) {
    return speedIndex >= 0 && speedIndex < kSpeedCount ? kCradleCodes[speedIndex] : 0;
}

int SpeedIndexOf(uint32_t bps) {
    for (int i = 0; i < kSpeedCount; ++i) {
        if (kSpeeds[i] == bps) return i;
    }
    return -1;
}

void SetLineSpeed(LineSettings& line, int speedIndex) {
    // An out-of-range index gives speed 0, which the if skips: index 2 sets 38400, while index 7
    // changes nothing.
    if (const uint32_t speed = SpeedOfIndex(speedIndex)) line.speed = speed;
}

}  // namespace zemlix
