/*
 * Covers two lookup helpers. ComputeDelimitedLayout derives each field's offset and the line
 * length of a delimited lookup from the field lengths, in 8-bit arithmetic. LookupConfigured
 * judges the whole lookup set by its first record.
 */
#include "model/LookupRecord.h"

#include <gtest/gtest.h>

namespace zemlix {
namespace {

TEST(LookupRecord, DelimitedLayoutFollowsTheFieldLengths) {
    LookupRecord lookup{};
    ResetLookupRecord(lookup);
    lookup.delimiter = 44;
    lookup.fieldCount = 3;
    lookup.fieldLength[0] = 13;
    lookup.fieldLength[1] = 20;
    lookup.fieldLength[2] = 6;
    lookup.fieldOffset[3] = 77;
    ComputeDelimitedLayout(lookup);
    // The fields take 13 + 20 + 6 bytes and the two delimiters add 2, making 41; offsets start at
    // 1 and step by length plus one: 1, 15, 36.
    EXPECT_EQ(lookup.lineLength, 41);
    EXPECT_EQ(lookup.fieldOffset[0], 1);
    EXPECT_EQ(lookup.fieldOffset[1], 15);
    EXPECT_EQ(lookup.fieldOffset[2], 36);
    EXPECT_EQ(lookup.fieldOffset[3], 77);  // beyond fieldCount: kept

    // Switched to fixed-length fields: what was computed stays.
    lookup.delimiter = 0;
    lookup.fieldLength[0] = 1;
    ComputeDelimitedLayout(lookup);
    EXPECT_EQ(lookup.lineLength, 41);
    EXPECT_EQ(lookup.fieldOffset[1], 15);
}

TEST(LookupRecord, DelimitedLayoutWrapsModulo256) {
    LookupRecord lookup{};
    ResetLookupRecord(lookup);
    lookup.delimiter = ';';
    ComputeDelimitedLayout(lookup);
    EXPECT_EQ(lookup.lineLength, 255);  // no fields: 0 + 0 - 1

    lookup.fieldCount = 200;  // only eight fields exist
    for (auto& length : lookup.fieldLength) length = 200;
    ComputeDelimitedLayout(lookup);
    // fieldCount is limited to the eight fields that exist: 1607 % 256 = 71, and field 2 starts at
    // 403 % 256 = 147.
    EXPECT_EQ(lookup.lineLength, (8 * 200 + 7) % 256);
    EXPECT_EQ(lookup.fieldOffset[1], 202);
    EXPECT_EQ(lookup.fieldOffset[2], (202 + 201) % 256);
    EXPECT_EQ(lookup.delimiter, ';');
}

TEST(LookupRecord, OnlyTheFirstRecordDecidesWhetherLookupIsConfigured) {
    LookupRecord lookups[kLookupCount] = {};
    lookups[1].lineLength = 40;
    lookups[1].fieldCount = 2;
    EXPECT_FALSE(LookupConfigured(lookups));
    lookups[0].lineLength = 40;
    EXPECT_FALSE(LookupConfigured(lookups));
    lookups[0].fieldCount = 2;
    // Both lineLength and fieldCount of the first record must be non-zero.
    EXPECT_TRUE(LookupConfigured(lookups));
}

}  // namespace
}  // namespace zemlix
