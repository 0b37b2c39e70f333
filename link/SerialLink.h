#pragma once
// Opening and preparing the port for one transfer, and the infrared
// cradle's speed negotiation. Every pause is measured on the injected clock.
#include <atomic>
#include <cstdint>
#include <string>

#include "link/Transfers.h"

namespace zemlix {

// Queue sizes (in, out) of the two kinds of transfer.
inline constexpr size_t kDownloadInQueue = 256;
inline constexpr size_t kDownloadOutQueue = 1200;
inline constexpr size_t kReceiveInQueue = 256;
inline constexpr size_t kReceiveOutQueue = 256;

// The fixed pause between cradle steps and the limit of a probe's echo.
inline constexpr uint32_t kCradlePauseMs = 100;
inline constexpr uint32_t kProbeEchoMs = 100;

// Cradle command bytes.
inline constexpr uint8_t kCradleProbe = 0x0F;
inline constexpr uint8_t kCradleSpeedChange = 0x07;
inline constexpr uint8_t kCradleSpeedEnd = 0x51;  // 'Q'

bool OpenSerialPort(SerialPort& port, const std::string& device, size_t inQueue, size_t outQueue);

// The text of a port that cannot be opened: the text of 11301 on the first
// line, then the device tried and why it failed (`error` an errno value).
std::string PortOpenFailureText(const std::string& device, int error);
bool ApplyLineSettings(SerialPort& port, const LineSettings& line);
// After a download the input that was not read is discarded first.
void CloseSerialPort(SerialPort& port, bool discardInput);

// One probe at `speed`: true when the first byte back within 100 ms is 0x0F.
bool ProbeCradle(LinkEnvironment& env, uint32_t speed);

// Finds the cradle's speed (probes at 9600, 115200, 57600, 38400, 19200 bps,
// stopping at the first echo) and switches cradle and port to the speed of
// `speedIndex`. On success `env.line` holds that speed with DTR and RTS on.
bool CradleSetup(LinkEnvironment& env, int speedIndex);

// The download variant: opens with queues 256/1200, sets the line up, runs
// the cradle set-up for Cradle-IR and applies the line settings. Reports its
// failures (11301, 11306, 11308) and leaves the port closed after one.
bool PrepareDownloadPort(const LinkRequest& request, LinkEnvironment& env);

// The receive variant: queues 256/256; failures: 11301 without icon, 11302,
// and a line-settings failure without a message. Leaves the port closed
// after a failure.
bool PrepareReceivePort(const LinkRequest& request, LinkEnvironment& env);

// The longest a wait runs before the stop flag is looked at again.
inline constexpr uint32_t kStopCheckMs = 100;

bool StopRequested(const std::atomic<bool>* stop);

// Waits up to `timeoutMs` for a byte, in slices of at most 100 ms between
// which the stop flag is looked at. False when nothing came in time, the
// flag is set or the port hung up.
bool WaitForInput(SerialPort& port, uint32_t timeoutMs, const std::atomic<bool>* stop);

// The transfer has to end at once: the stop flag is set or the port hung up.
// The waits return at once then, so every loop of the exchanges looks here
// before it retries or reports.
bool Interrupted(const LinkEnvironment& env);

// "The port hung up", naming the device; shown when a transfer ends because
// its port did.
void ReportHangUp(const LinkRequest& request, PlatformServices& ui);

// After a failed step: true when it failed because the transfer was stopped
// (nothing to report) or the port hung up (reported).
bool ReportInterruption(const LinkRequest& request, LinkEnvironment& env);

// Writes a text or byte string to the port.
bool WriteBytes(SerialPort& port, const std::string& bytes);

}  // namespace zemlix
