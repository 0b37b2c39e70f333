/*
 * Tests the CP1250 conversions both ways: Czech letters become one byte each and come back, every
 * byte value round-trips exactly, unmappable or malformed UTF-8 turns into question marks and
 * clears the exact flag, and a field ends at its zero byte.
 */
#include "base/Cp1250.h"

#include <gtest/gtest.h>

namespace zemlix {
namespace {

TEST(Cp1250, CzechLettersBothWays) {
    const std::string utf8 = "Příliš žluťoučký kůň úpěl ďábelské ódy ŠČŘŽÝÁÍÉÚŮĚŇŤĎ";
    bool exact = false;
    const std::string bytes = Utf8ToCp1250(utf8, &exact);
    EXPECT_TRUE(exact);
    // The sentence is 53 characters, so each letter takes exactly one byte.
    EXPECT_EQ(bytes.size(), 53u);
    EXPECT_EQ(static_cast<uint8_t>(Utf8ToCp1250("ř")[0]), 0xF8);
    EXPECT_EQ(static_cast<uint8_t>(Utf8ToCp1250("Š")[0]), 0x8A);
    EXPECT_EQ(static_cast<uint8_t>(Utf8ToCp1250("ů")[0]), 0xF9);
    EXPECT_EQ(Cp1250ToUtf8(bytes), utf8);
}

TEST(Cp1250, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    bool exact = false;
    EXPECT_EQ(Utf8ToCp1250(Cp1250ToUtf8(all), &exact), all);
    EXPECT_TRUE(exact);
}

TEST(Cp1250, UnmappableAndMalformedBecomeQuestionMarks) {
    bool exact = true;
    // The truncated sequence gives one question mark per stray byte.
    EXPECT_EQ(Utf8ToCp1250("a\xE2\x82", &exact), "a??");
    EXPECT_FALSE(exact);
    EXPECT_EQ(Utf8ToCp1250("日"), "?");
}

TEST(Cp1250, FieldStopsAtTheTerminator) {
    const uint8_t field[6] = {'A', 0xE8, 0, 'x', 'y', 'z'};
    // Reading stops at the zero byte, so "xyz" is dropped.
    EXPECT_EQ(FieldToUtf8(field, 6), "Ač");
    const uint8_t full[2] = {'A', 'B'};
    // With no zero byte, the whole given length is read.
    EXPECT_EQ(FieldToUtf8(full, 2), "AB");
}

}  // namespace
}  // namespace zemlix
