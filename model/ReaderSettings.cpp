/*
 * Reads and writes the reader settings' bit fields through one table. Each kReaderFields entry
 * places a field by byte, lowest bit and width; FieldMask turns that into a byte mask that
 * GetReaderField and SetReaderField apply, and the by-name overloads first find the entry by a
 * linear search. ResetReaderSettings writes each entry's default through the same setter, so the
 * table alone decides where every bit lives.
 */
#include "model/ReaderSettings.h"

#include <cstring>

namespace zemlix {

// Example: interleave25StartStop is byte 6, bits 2..3, default 1. Entries with an empty name
// cannot be found by name, because FindReaderField rejects an empty name, so only the reset
// reaches them.
const ReaderField kReaderFields[] = {
    {"code39", 0, 7, 1, 1},
    {"italianPharmacode", 0, 6, 1, 0},
    {"frenchPharmacode", 0, 5, 1, 0},
    {"industrial25", 0, 4, 1, 1},
    {"interleave25", 0, 3, 1, 1},
    {"matrix25", 0, 2, 1, 0},
    {"codabar", 0, 1, 1, 1},
    {"code93", 0, 0, 1, 1},
    {"code128", 1, 7, 1, 1},
    {"upce", 1, 6, 1, 1},
    {"upceAddon2", 1, 5, 1, 0},
    {"upceAddon5", 1, 4, 1, 0},
    {"ean8", 1, 3, 1, 1},
    {"ean8Addon2", 1, 2, 1, 0},
    {"ean8Addon5", 1, 1, 1, 0},
    {"ean13Upca", 1, 0, 1, 1},
    {"ean13Addon2", 2, 7, 1, 0},
    {"ean13Addon5", 2, 6, 1, 0},
    {"msi", 2, 5, 1, 0},
    {"plessey", 2, 4, 1, 0},
    {"", 2, 3, 1, 0},
    {"telepen", 2, 2, 1, 0},
    {"telepenNumeric", 2, 1, 1, 0},
    {"rss14Limited", 2, 0, 1, 0},
    {"rss14Expanded", 3, 7, 1, 0},
    {"rss14", 3, 6, 1, 0},
    {"rss14SendCodeId", 3, 5, 1, 1},
    {"rss14SendAppId", 3, 4, 1, 1},
    {"rss14SendCheck", 3, 3, 1, 1},
    {"rss14LimitedSendCodeId", 3, 2, 1, 1},
    {"rss14LimitedSendAppId", 3, 1, 1, 1},
    {"rss14LimitedSendCheck", 3, 0, 1, 1},
    {"rss14ExpandedSendCodeId", 4, 7, 1, 1},
    {"code39SendStartStop", 5, 7, 1, 0},
    {"code39VerifyCheck", 5, 6, 1, 0},
    {"code39SendCheck", 5, 5, 1, 1},
    {"code39FullAscii", 5, 4, 1, 0},
    {"italianPharmacodeSendCheck", 5, 3, 1, 1},
    {"frenchPharmacodeSendCheck", 5, 2, 1, 1},
    {"interleave25VerifyCheck", 5, 1, 1, 0},
    {"interleave25SendCheck", 5, 0, 1, 1},
    {"industrial25VerifyCheck", 6, 7, 1, 0},
    {"industrial25SendCheck", 6, 6, 1, 1},
    {"matrix25VerifyCheck", 6, 5, 1, 0},
    {"matrix25SendCheck", 6, 4, 1, 1},
    {"interleave25StartStop", 6, 2, 2, 1},
    {"industrial25StartStop", 6, 0, 2, 0},
    {"matrix25StartStop", 7, 6, 2, 2},
    {"codabarStartStopKind", 7, 4, 2, 0},
    {"codabarSendStartStop", 7, 3, 1, 0},
    {"msiCheckMode", 9, 6, 2, 0},
    {"msiCheckSend", 9, 4, 2, 1},
    {"plesseySendCheck", 9, 3, 1, 1},
    {"plesseyToUk", 9, 2, 1, 0},
    {"upceToUpca", 9, 1, 1, 0},
    {"upcaToEan13", 9, 0, 1, 1},
    {"ean13Isbn", 10, 7, 1, 0},
    {"ean13Issn", 10, 6, 1, 0},
    {"upceSendCheck", 10, 5, 1, 1},
    {"upcaSendCheck", 10, 4, 1, 1},
    {"ean8SendCheck", 10, 3, 1, 1},
    {"ean13SendCheck", 10, 2, 1, 1},
    {"upceSendSystem", 10, 1, 1, 0},
    {"upcaSendSystem", 10, 0, 1, 1},
    {"ean8ToEan13", 11, 7, 1, 0},
    {"", 11, 6, 1, 0},
    {"negativeBarcodes", 11, 4, 1, 0},
    {"readRedundancy", 11, 2, 2, 0},
    {"", 11, 0, 2, 0},
    {"industrial25LengthMode", 12, 7, 1, 1},
    {"industrial25MaxLength", 12, 0, 7, 127},
    {"industrial25MinLength", 13, 0, 8, 1},
    {"interleave25LengthMode", 14, 7, 1, 1},
    {"interleave25MaxLength", 14, 0, 7, 126},
    {"interleave25MinLength", 15, 0, 8, 1},
    {"matrix25LengthMode", 16, 7, 1, 1},
    {"matrix25MaxLength", 16, 0, 7, 127},
    {"matrix25MinLength", 17, 0, 8, 1},
    {"msiLengthMode", 18, 7, 1, 1},
    {"msiMaxLength", 18, 0, 7, 127},
    {"msiMinLength", 19, 0, 8, 1},
    {"scanMode", 20, 4, 4, 6},
    {"", 20, 0, 4, 6},
    {"readDelay", 21, 0, 8, 3},
    {"", 22, 0, 8, 3},
};
// Derived from the array, so a new entry needs no other change.
const size_t kReaderFieldCount = sizeof(kReaderFields) / sizeof(kReaderFields[0]);

namespace {

// width ones shifted up to firstBit: width 2 at bit 2 gives 0b11 << 2 = 0x0C. The arithmetic is
// unsigned before the cast, so width 8 gives 256 - 1 = 0xFF.
uint8_t FieldMask(const ReaderField& field) {
    return static_cast<uint8_t>(((1u << field.width) - 1u) << field.firstBit);
}

}  // namespace

// A null or empty name gives nullptr, so reserved entries never match; otherwise the first entry
// with an equal name is returned.
const ReaderField* FindReaderField(const char* name) {
    if (name == nullptr || name[0] == '\0') return nullptr;
    for (size_t i = 0; i < kReaderFieldCount; ++i) {
        if (std::strcmp(kReaderFields[i].name, name) == 0) return &kReaderFields[i];
    }
    return nullptr;
}

uint8_t GetReaderField(const ReaderSettings& settings, const ReaderField& field) {
    // Masks the byte and shifts the field down to bit 0: for scanMode (byte 20, bits 4..7) a byte
    // 0x6A gives 0x60 >> 4 = 6.
    return static_cast<uint8_t>((settings.bytes[field.byte] & FieldMask(field)) >> field.firstBit);
}

void SetReaderField(ReaderSettings& settings, const ReaderField& field, uint8_t value) {
    const uint8_t mask = FieldMask(field);
    uint8_t& byte = settings.bytes[field.byte];
    // The value is shifted before it is masked, so bits above the width are dropped: 5 (0b101)
    // written to a 2-bit field at bit 2 gives (5 << 2) & 0x0C = 0x04, and the field then reads 1.
    // The byte's other bits are kept.
    byte = static_cast<uint8_t>((byte & ~mask) | ((value << field.firstBit) & mask));
}

uint8_t GetReaderField(const ReaderSettings& settings, const char* name) {
    const ReaderField* field = FindReaderField(name);
    // A stored 0 and an unknown name read the same.
    return field != nullptr ? GetReaderField(settings, *field) : 0;
}

void SetReaderField(ReaderSettings& settings, const char* name, uint8_t value) {
    const ReaderField* field = FindReaderField(name);
    if (field != nullptr) SetReaderField(settings, *field, value);
}

// Writes in table order; bits that no entry covers keep their values.
void ResetReaderSettings(ReaderSettings& settings) {
    for (size_t i = 0; i < kReaderFieldCount; ++i) {
        SetReaderField(settings, kReaderFields[i], kReaderFields[i].defaultValue);
    }
}

}  // namespace zemlix
