#pragma once
// The serial port as the protocols see it. The POSIX implementation drives a
// tty; tests use a scripted fake over a virtual clock. A port is opened for
// one transfer and closed at its end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/LineSettings.h"

namespace zemlix {

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Opens the device for exclusive reading and writing with the given
    // queue sizes (where the platform has them). False when it cannot.
    virtual bool Open(const std::string& device, size_t inQueue, size_t outQueue) = 0;
    virtual bool IsOpen() const = 0;
    // Speed, 8N1, DTR and RTS modes, flow control off. False when refused.
    virtual bool Apply(const LineSettings& line) = 0;
    // Writes all bytes within 5 ms per byte plus 50 ms; false otherwise.
    virtual bool Write(const uint8_t* bytes, size_t count) = 0;
    // What has arrived, at most `max` bytes; never waits.
    virtual size_t Read(uint8_t* bytes, size_t max) = 0;
    // Blocks until a byte can be read or `timeoutMs` has passed, without
    // using the processor. True when a byte can be read.
    virtual bool WaitReadable(uint32_t timeoutMs) = 0;
    // Drops whatever has arrived and has not been read.
    virtual void DiscardInput() = 0;
    virtual void Close() = 0;
};

// The highest port number a "COMn" name may carry.
inline constexpr long kLastComPort = 255;

// The device a port name stands for: "COMn" is the entry COMn in
// `configDir` when it exists (typically a symlink to a tty), else
// /dev/ttyS<n-1>; any other name is taken as a device path. A COM name
// whose number is outside 1..255 stands for no device: the result is empty.
std::string PortDevice(const std::string& portName, const std::string& configDir);

// "COM" followed by the number, as the preferences' port number names it.
std::string ComPortName(long comPort);

}  // namespace zemlix
