/*
 * Tests the 23-byte reader settings block. Resetting a zeroed block gives a fixed byte pattern,
 * and resetting a block of ones shows which bits the reset keeps. The field table must tile the
 * bytes without overlap and with unique names. Writing a field must change only that field's bits.
 * Fields are reached by name through GetReaderField, SetReaderField and FindReaderField, so the
 * tests also fix the names those lookups accept.
 */
#include "model/ReaderSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace zemlix {
namespace {

const uint8_t kDefaultBytes[23] = {0x9B, 0xC9, 0x00, 0x3F, 0x80, 0x2D, 0x54, 0x80, 0x00, 0x19, 0x3D, 0x00,
                                   0xFF, 0x01, 0xFE, 0x01, 0xFF, 0x01, 0xFF, 0x01, 0x66, 0x03, 0x03};

TEST(ReaderSettings, ResetOfAZeroedBlockGivesTheDocumentedBytes) {
    // Value-initialised so every bit starts at zero; the kept bits then stay zero, and the block
    // must equal kDefaultBytes exactly.
    ReaderSettings settings{};
    ResetReaderSettings(settings);
    EXPECT_EQ(0, std::memcmp(settings.bytes, kDefaultBytes, sizeof kDefaultBytes));
    EXPECT_EQ(GetReaderField(settings, "interleave25MaxLength"), 126);
    EXPECT_EQ(GetReaderField(settings, "industrial25MaxLength"), 127);
    EXPECT_EQ(GetReaderField(settings, "matrix25MaxLength"), 127);
    EXPECT_EQ(GetReaderField(settings, "msiMaxLength"), 127);
    EXPECT_EQ(GetReaderField(settings, "scanMode"), 6);
}

TEST(ReaderSettings, ResetKeepsTheKeptBitsAndOnlyThose) {
    ReaderSettings settings;
    // All ones makes every kept bit show: a bit the reset keeps stays 1 wherever the default
    // pattern has 0.
    std::memset(settings.bytes, 0xFF, sizeof settings.bytes);
    ResetReaderSettings(settings);
    // Kept: byte 4 bits 6..0, byte 7 bits 2..0, byte 8, byte 11 bit 5.
    uint8_t expected[23];
    std::memcpy(expected, kDefaultBytes, sizeof expected);
    expected[4] |= 0x7F;
    expected[7] |= 0x07;
    expected[8] = 0xFF;
    expected[11] |= 0x20;
    for (int i = 0; i < 23; ++i) EXPECT_EQ(settings.bytes[i], expected[i]) << "byte " << i;
}

TEST(ReaderSettings, FieldsTileTheirBytesWithoutOverlapAndNamesAreUnique) {
    uint8_t used[23] = {};
    std::set<std::string> names;
    for (size_t i = 0; i < kReaderFieldCount; ++i) {
        const ReaderField& f = kReaderFields[i];
        ASSERT_LT(f.byte, 23);
        ASSERT_LE(f.firstBit + f.width, 8);
        // For example, width 3 at firstBit 4 gives ((1 << 3) - 1) << 4 = 0x70.
        const uint8_t mask = static_cast<uint8_t>(((1u << f.width) - 1u) << f.firstBit);
        EXPECT_EQ(used[f.byte] & mask, 0) << f.name;
        used[f.byte] |= mask;
        // Fields with an empty name are never looked up, so they only take part in the overlap
        // check.
        if (f.name[0] != '\0') {
            EXPECT_TRUE(names.insert(f.name).second) << f.name;
            EXPECT_EQ(FindReaderField(f.name), &f);
        }
    }
    EXPECT_EQ(FindReaderField("noSuchField"), nullptr);
}

TEST(ReaderSettings, WritingAFieldChangesOnlyItsBits) {
    ReaderSettings settings{};
    ResetReaderSettings(settings);
    const ReaderSettings before = settings;
    SetReaderField(settings, "codabarStartStopKind", 3);
    // Byte 7 is 0x80 after the reset, so value 3 showing as 0x30 puts this field at bits 5 and 4.
    EXPECT_EQ(settings.bytes[7], before.bytes[7] | 0x30);
    SetReaderField(settings, "readRedundancy", 7);  // cut to two bits
    EXPECT_EQ(GetReaderField(settings, "readRedundancy"), 3);
    // Byte 11 is 0 after the reset, so 0x0C places the two-bit value 3 at bits 3 and 2.
    EXPECT_EQ(settings.bytes[11], 0x0C);
    SetReaderField(settings, "scanMode", 8);
    // The reset gives byte 20 the value 0x66 and scanMode 6, so scanMode is the high nibble: 8
    // turns it into 0x86 and leaves the low 6.
    EXPECT_EQ(settings.bytes[20], 0x86);
    // Bytes 7, 11 and 20 hold the written fields; bytes 13 to 19 are not compared.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 21, 22}) EXPECT_EQ(settings.bytes[i], before.bytes[i]);
}

}  // namespace
}  // namespace zemlix
