#pragma once
// A serial port and a clock for the link's unit tests: time is virtual and
// moves only when the code under test pauses or waits, so every limit and
// retry runs in microseconds. The device at the other end is a callback that
// sees each write (with the line settings in force) and schedules bytes.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "link/SerialPort.h"
#include "base/Clock.h"

namespace zemlix::testing {

class VirtualClock : public Clock {
public:
    uint64_t now = 0;
    uint64_t NowMs() override { return now; }
    LocalTime Now() override { return LocalTime{}; }
    void SleepMs(uint32_t ms) override { now += ms; }
};

class FakePort : public SerialPort {
public:
    struct Written {
        uint64_t at;
        LineSettings line;
        std::string bytes;
    };

    explicit FakePort(VirtualClock& clock) : clock_(clock) {}

    // The other end: called after every write.
    std::function<void(FakePort&, const std::string&)> peer;

    // Schedules bytes to arrive `delayMs` from now.
    void Deliver(const std::string& bytes, uint64_t delayMs = 0) {
        for (char c : bytes) incoming_.push_back({clock_.now + delayMs, static_cast<uint8_t>(c)});
    }

    bool failOpen = false;
    bool failApply = false;
    std::string device;
    size_t inQueue = 0, outQueue = 0;
    bool open = false;
    int opens = 0, closes = 0, discards = 0;
    LineSettings current;                 // as last applied
    std::vector<LineSettings> applied;
    std::vector<Written> writes;

    // Everything written, joined.
    std::string AllWritten() const {
        std::string all;
        for (const Written& w : writes) all += w.bytes;
        return all;
    }

    bool Open(const std::string& dev, size_t in, size_t out) override {
        device = dev;
        inQueue = in;
        outQueue = out;
        if (failOpen) return false;
        open = true;
        ++opens;
        return true;
    }
    bool IsOpen() const override { return open; }
    bool Apply(const LineSettings& line) override {
        if (failApply) return false;
        current = line;
        applied.push_back(line);
        return true;
    }
    bool Write(const uint8_t* bytes, size_t count) override {
        std::string s(reinterpret_cast<const char*>(bytes), count);
        writes.push_back({clock_.now, current, s});
        if (peer) peer(*this, s);
        return true;
    }
    size_t Read(uint8_t* bytes, size_t max) override {
        size_t n = 0;
        while (n < max && !incoming_.empty() && incoming_.front().at <= clock_.now) {
            bytes[n++] = incoming_.front().byte;
            incoming_.pop_front();
        }
        return n;
    }
    bool WaitReadable(uint32_t timeoutMs) override {
        if (!incoming_.empty() && incoming_.front().at <= clock_.now + timeoutMs) {
            if (incoming_.front().at > clock_.now) clock_.now = incoming_.front().at;
            return true;
        }
        clock_.now += timeoutMs;
        return false;
    }
    void DiscardInput() override {
        ++discards;
        while (!incoming_.empty() && incoming_.front().at <= clock_.now) incoming_.pop_front();
    }
    void Close() override {
        open = false;
        ++closes;
    }
    // Every scheduled byte has been read or discarded.
    bool Drained() const { return incoming_.empty(); }

private:
    struct Arrival {
        uint64_t at;
        uint8_t byte;
    };
    VirtualClock& clock_;
    std::deque<Arrival> incoming_;
};

}  // namespace zemlix::testing
