#pragma once
// The data receipt: the "READ\r" request, the sequence-numbered and
// checksummed records, their acknowledgements, and the file they go to.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "link/Transfers.h"

namespace zemlix {

inline constexpr uint32_t kRequestLimitMs = 3000;
inline constexpr uint32_t kRecordLimitMs = 500;
inline constexpr size_t kRecordMax = 255;
inline constexpr size_t kReceiveReadMax = 256;  // the most one read of the port takes

inline constexpr uint32_t kAcceptLimitMs = 30000;  // without an accepted record: break-off
inline constexpr int kRejectsInARow = 50;            // rejected records in a row: break-off

// The bytes of a receipt: the port is read whatever has arrived at once
// into a buffer and the exchange takes them one by one. Bytes read but not
// yet taken belong to the next record, as if still in the port.
class ByteReader {
public:
    ByteReader(SerialPort& port, Clock& clock, const std::atomic<bool>* stop = nullptr)
        : port_(port), clock_(clock), stop_(stop) {}
    // The next byte, waiting until `deadline`; false when none came in
    // time, the stop flag was set or the port hung up.
    bool NextBefore(uint64_t deadline, uint8_t& byte);

private:
    SerialPort& port_;
    Clock& clock_;
    const std::atomic<bool>* stop_;
    uint8_t buffer_[kReceiveReadMax];
    size_t start_ = 0;
    size_t end_ = 0;
};

// Sends "READ\r" until the answer is "ACK\r": a silent terminal gets four
// requests (then 11203), one answering anything else six (then 11304).
bool RequestRecords(LinkEnvironment& env, ByteReader& reader);

// One record: bytes up to and including CR, at most 255 kept; nothing when
// no CR came within 500 ms. Bytes after the CR stay for the next record.
std::optional<std::string> CollectRecord(ByteReader& reader, Clock& clock);

enum class RecordVerdict {
    Accept,  // the expected record with a good checksum
    Repeat,  // the previous sequence number: accepted before, only the ACK was lost
    Reject,  // wrong sequence number, too short or a bad checksum
    Over,    // "OVER\r": the terminal has sent everything
};

// Judges a collected record against the expected sequence number (0..9).
// The checksum is the 16-bit sum of the sequence byte and the data, low byte
// first, each byte 0x0D sent as 0x0E.
RecordVerdict CheckRecord(const std::string& record, int expected);

// The data bytes of an accepted record: positions 1 to n - 4.
std::string RecordData(const std::string& record);

struct RecordsOutcome {
    ReceiveStatus status = ReceiveStatus::Received;  // Received, BrokenOff, FileFailed, PortFailed or Stopped
    long records = 0;
};

// Takes records until "OVER\r", acknowledging each; `store` gets the data of
// every accepted record with CR LF appended and must succeed before the ACK
// goes out. Eleven 500 ms silences in a row, 30 s without an accepted record
// or 50 rejected records in a row break the transfer off (11203). A stop
// ends it quietly (Stopped), a hung-up port as PortFailed and a refused
// store as FileFailed, both unreported.
// The counter shows each new count and is removed before any message.
RecordsOutcome ReceiveRecords(LinkEnvironment& env, ByteReader& reader,
                              const std::function<bool(const std::string&)>& store);

}  // namespace zemlix
