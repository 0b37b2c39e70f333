#pragma once
// SerialPort over a POSIX tty: raw 8-bit line, exclusive use, non-blocking
// descriptor; every wait is a poll() with the time left to its deadline.
#include <termios.h>

#include "link/SerialPort.h"

namespace zemlix {

class PosixSerialPort : public SerialPort {
public:
    PosixSerialPort() = default;
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;
    ~PosixSerialPort() override;

    bool Open(const std::string& device, size_t inQueue, size_t outQueue) override;
    int OpenError() const override { return openError_; }
    bool IsOpen() const override { return fd_ >= 0; }
    bool Apply(const LineSettings& line) override;
    bool Write(const uint8_t* bytes, size_t count) override;
    size_t Read(uint8_t* bytes, size_t max) override;
    bool WaitReadable(uint32_t timeoutMs) override;
    bool HungUp() const override { return broken_; }
    void DiscardInput() override;
    void Close() override;

private:
    int fd_ = -1;
    bool broken_ = false;  // a read failed: the device is gone or hung up
    int openError_ = 0;
    termios saved_{};      // the line settings before Open, restored by Close
    int savedModem_ = 0;   // the modem lines before Open (TIOCM_* bits)
    bool modemSaved_ = false;
    bool exclusiveSet_ = false;  // this port put the device in exclusive mode
};

}  // namespace zemlix
