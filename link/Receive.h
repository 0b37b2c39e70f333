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

// Sends "READ\r" until the answer is "ACK\r": a silent terminal gets four
// requests (then 11203), one answering anything else six (then 11304).
bool RequestRecords(LinkEnvironment& env);

// One record: bytes up to and including CR, at most 255 kept; nothing when
// no CR came within 500 ms. Bytes after the CR stay in the port.
std::optional<std::string> CollectRecord(SerialPort& port, Clock& clock);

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
    ReceiveStatus status = ReceiveStatus::Received;  // Received, BrokenOff or FileFailed
    long records = 0;
};

// Takes records until "OVER\r", acknowledging each; `store` gets the data of
// every accepted record with CR LF appended and must succeed before the ACK
// goes out. Eleven 500 ms silences in a row break the transfer off (11203).
// The counter shows each new count and is removed before any message.
RecordsOutcome ReceiveRecords(LinkEnvironment& env, const std::function<bool(const std::string&)>& store);

}  // namespace zemlix
