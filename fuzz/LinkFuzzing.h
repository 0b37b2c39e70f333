#pragma once
// A port fed from fuzz input on a virtual clock, and platform services that
// answer everything with No, for the link's fuzz targets. The input is read
// as chunks: one byte of delay in ms, one byte of length, that many bytes.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "link/SerialPort.h"
#include "shell/Clock.h"
#include "shell/PlatformServices.h"

namespace zemlix::fuzzing {

class FuzzClock : public Clock {
public:
    uint64_t now = 0;
    uint64_t NowMs() override { return now; }
    LocalTime Now() override { return LocalTime{}; }
    void SleepMs(uint32_t ms) override { now += ms; }
};

class FuzzPort : public SerialPort {
public:
    FuzzPort(FuzzClock& clock, const uint8_t* data, size_t size) : clock_(clock) {
        uint64_t at = 0;
        for (size_t i = 0; i + 1 < size;) {
            at += data[i] * 8u;
            size_t length = data[i + 1];
            i += 2;
            for (; length > 0 && i < size; --length, ++i) incoming_.push_back({at, data[i]});
        }
    }
    bool Open(const std::string&, size_t, size_t) override { return true; }
    bool IsOpen() const override { return true; }
    bool Apply(const LineSettings&) override { return true; }
    bool Write(const uint8_t*, size_t) override { return true; }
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
    void DiscardInput() override {}
    void Close() override {}
    bool Drained() const { return incoming_.empty(); }

private:
    struct Arrival {
        uint64_t at;
        uint8_t byte;
    };
    FuzzClock& clock_;
    std::deque<Arrival> incoming_;
};

class FuzzPlatform : public PlatformServices {
public:
    MessageAnswer ShowMessageBox(const std::string&, const std::string&, MessageButtons, MessageIcon) override {
        return MessageAnswer::No;
    }
    std::optional<std::string> OpenFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> SaveFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    void ProgressOpen(const std::string&, const std::string&, int) override {}
    void ProgressSet(int) override {}
    void ProgressClose() override {}
    void CounterShow(long) override {}
    void CounterRemove() override {}
    void OpenInViewer(const std::string&) override {}
};

}  // namespace zemlix::fuzzing
