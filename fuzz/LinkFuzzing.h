#pragma once
// The link's fuzz targets use the unit tests' port on a virtual clock, fed
// from the fuzz input, and platform services that answer everything with No.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/PlatformServices.h"
#include "link/FakePort.h"

namespace zemlix::fuzzing {

// Schedules the fuzz input on the port as chunks: one byte of delay in
// units of 8 ms after the previous chunk, one byte of length, that many bytes.
inline void FeedPort(testing::FakePort& port, const uint8_t* data, size_t size) {
    uint64_t at = 0;
    for (size_t i = 0; i + 1 < size;) {
        at += data[i] * 8u;
        const size_t length = std::min<size_t>(data[i + 1], size - i - 2);
        port.Deliver(std::string(reinterpret_cast<const char*>(data + i + 2), length), at);
        i += 2 + length;
    }
}

class FuzzPlatform : public PlatformServices {
public:
    MessageAnswer ShowMessageBox(const MessageRequest&) override { return MessageAnswer::No; }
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
