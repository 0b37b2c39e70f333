#pragma once
// The barcode reader's settings: 23 bytes of bit fields that the terminal
// interprets as they stand. Every field is reached through one table (name,
// byte, first bit, width, default) that the reset, the editor and the tests
// share, so a bit position is written down in exactly one place.
#include <cstddef>
#include <cstdint>

namespace zemlix {

struct ReaderSettings {
    uint8_t bytes[23];
};
static_assert(sizeof(ReaderSettings) == 23, "ReaderSettings is 23 bytes");

struct ReaderField {
    const char* name;      // "code39", "scanMode", ...; "" for a reserved field
    uint8_t byte;          // 0..22
    uint8_t firstBit;      // lowest bit of the field (bit 0 = least significant)
    uint8_t width;         // number of bits, 1..8
    uint8_t defaultValue;  // stored by ResetReaderSettings
};

// Every field that has a default, in byte order and from the high bits down.
// Reserved fields that only the reset writes have an empty name. Bits that
// appear in no entry (byte 4 bits 6..0, byte 7 bits 2..0, byte 8, byte 11
// bit 5) are kept: nothing in the program writes them.
extern const ReaderField kReaderFields[];
extern const size_t kReaderFieldCount;

// The named field, or nullptr when there is none.
const ReaderField* FindReaderField(const char* name);

uint8_t GetReaderField(const ReaderSettings& settings, const ReaderField& field);
// Writes only the field's bits; the value is cut to the field's width.
void SetReaderField(ReaderSettings& settings, const ReaderField& field, uint8_t value);

// By name; an unknown name reads 0 and writes nothing.
uint8_t GetReaderField(const ReaderSettings& settings, const char* name);
void SetReaderField(ReaderSettings& settings, const char* name, uint8_t value);

// Stores the default of every field in the table and leaves the kept bits.
void ResetReaderSettings(ReaderSettings& settings);

}  // namespace zemlix
