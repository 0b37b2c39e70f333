#pragma once
// The layout of one lookup file's lines: fields at fixed positions or
// separated by a delimiter, the key field, and the terminal's behaviour when
// an entry is not found.
#include <cstddef>
#include <cstdint>

namespace zemlix {

constexpr int kLookupCount = 3;
constexpr int kLookupFields = 8;

struct LookupRecord {
    uint8_t lineLength;
    uint8_t fieldCount;                 // 0..8
    uint8_t keyField;                   // 0..7 for field 1..8
    uint8_t fieldOffset[kLookupFields]; // 1-based position of the field's first character
    uint8_t fieldLength[kLookupFields]; // maximum length for a delimited file
    uint8_t delimiter;                  // 0 fixed-length fields, else the delimiter's code
    uint8_t sendToPc;
    uint8_t notFoundAction;             // 0 continue, 1 show errors, 2 insert, 3 both
    uint8_t reserved[100];              // never read or written
};

static_assert(sizeof(LookupRecord) == 122, "LookupRecord is 122 bytes");
static_assert(offsetof(LookupRecord, fieldOffset) == 3, "layout");
static_assert(offsetof(LookupRecord, fieldLength) == 11, "layout");
static_assert(offsetof(LookupRecord, delimiter) == 19, "layout");
static_assert(offsetof(LookupRecord, sendToPc) == 20, "layout");
static_assert(offsetof(LookupRecord, notFoundAction) == 21, "layout");
static_assert(offsetof(LookupRecord, reserved) == 22, "layout");

void ResetLookupRecord(LookupRecord& lookup);

// For a delimited record: lineLength and fieldOffset of the fieldCount fields
// as if every field had its maximum length and one delimiter between fields
// (modulo 256). A fixed-length record is left alone.
void ComputeDelimitedLayout(LookupRecord& lookup);

// A lookup record is configured when both its lineLength and its fieldCount
// are not 0.
bool LookupRecordConfigured(const LookupRecord& lookup);

// Whether the first lookup record is configured; the other records play no
// part.
bool LookupConfigured(const LookupRecord (&lookups)[kLookupCount]);

}  // namespace zemlix
