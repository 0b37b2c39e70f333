/*
 * Implements the real clock with POSIX calls: CLOCK_MONOTONIC milliseconds, localtime_r's
 * broken-down local time, and a sleep that lasts through interruptions.
 */
#include "base/Clock.h"

#include <ctime>

namespace zemlix {

uint64_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec / 1000000);
}

uint64_t SystemClock::NowMs() { return MonotonicMs(); }

LocalTime SystemClock::Now() {
    const time_t t = time(nullptr);
    tm parts{};
    localtime_r(&t, &parts);
    LocalTime lt;
    lt.year = parts.tm_year + 1900;
    lt.month = parts.tm_mon + 1;
    lt.day = parts.tm_mday;
    lt.hour = parts.tm_hour;
    lt.minute = parts.tm_min;
    lt.second = parts.tm_sec;
    lt.weekday = parts.tm_wday;
    return lt;
}

void SystemClock::SleepMs(uint32_t ms) {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // An interrupted nanosleep writes the time still left back into ts, so each retry sleeps only
    // the remainder.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

}  // namespace zemlix
