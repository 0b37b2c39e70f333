#pragma once
// Time as the program sees it: a monotonic millisecond counter for the
// protocols' pauses and limits, and the local wall-clock time for the
// simulated terminal's clock and record stamps. Injected everywhere so tests
// run on a virtual clock.
#include <cstdint>

namespace zemlix {

struct LocalTime {
    int year = 2000;   // four digits
    int month = 1;     // 1..12
    int day = 1;       // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 6;   // 0 Sunday .. 6 Saturday
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint64_t NowMs() = 0;
    virtual LocalTime Now() = 0;
    // Waits without using the processor; protocols use it only for their
    // fixed pauses, never to poll.
    virtual void SleepMs(uint32_t ms) = 0;
};

// Milliseconds of CLOCK_MONOTONIC: the real clock's NowMs, and the port's
// deadlines, which must count on the same clock.
uint64_t MonotonicMs();

// The real clock: CLOCK_MONOTONIC and localtime_r.
class SystemClock : public Clock {
public:
    uint64_t NowMs() override;
    LocalTime Now() override;
    void SleepMs(uint32_t ms) override;
};

}  // namespace zemlix
