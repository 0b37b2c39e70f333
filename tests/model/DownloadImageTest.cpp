/*
 * Checks the byte image BuildDownloadImage makes from a Template. The reader settings, menus,
 * forms, lookups, prompt tables, reserved block and terminal settings each go to a fixed offset.
 * Some terminal settings are converted on the way, and the Template itself is left untouched. The
 * offsets chain from the block sizes: 23 + 3500 + 12150 + 366 = 16039, where the prompts start.
 */
#include "model/DownloadImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/TextField.h"

namespace zemlix {
namespace {

Template NewTemplate() {
    Template t{};
    ResetNewTemplate(t);
    return t;
}

DownloadImage Build(const Template& t) {
    DownloadImage image{};
    BuildDownloadImage(t, image);
    return image;
}

// Reads length raw bytes at offset, embedded zeros included, so a slot's terminator can be
// compared too.
std::string ImageText(const DownloadImage& image, size_t offset, size_t length) {
    return std::string(reinterpret_cast<const char*>(image.data() + offset), length);
}

TEST(DownloadImage, PromptTablesSitAtTheirImageOffsets) {
    // Table numbers run from 1, so table n's expected offset is entry n - 1.
    const size_t imageOffsets[kPromptTableCount] = {16039, 16103, 16167, 16335, 16399, 16463, 16527, 16639, 16807,
                                                    16933, 17059, 17164, 17248, 17332, 17458, 17626, 17674, 17754,
                                                    17838, 17918, 17998, 18046, 18078, 18142, 18190, 18316, 18444};
    for (int table = 1; table <= kPromptTableCount; ++table) {
        EXPECT_EQ(kImagePrompts + PromptTable(table).offset, imageOffsets[table - 1]) << table;
    }
}

TEST(DownloadImage, NewTemplateImage) {
    Template t = NewTemplate();
    std::memset(t.reservedBlock, 0x5A, sizeof t.reservedBlock);
    t.readerSettings.bytes[8] = 0xC3;  // a kept byte travels as it is
    t.forms[4].currentRow = 6;
    const DownloadImage image = Build(t);

    EXPECT_EQ(0, std::memcmp(image.data(), &t.readerSettings, 23));
    EXPECT_EQ(image[8], 0xC3);
    EXPECT_EQ(0, std::memcmp(image.data() + 23, t.menus, 3500));
    EXPECT_EQ(0, std::memcmp(image.data() + 3523, t.forms, 12150));
    // Form 4 starts 4 * 1215 bytes into the forms block, and its currentRow sits at byte 1014 of
    // that record.
    EXPECT_EQ(image[3523 + 4 * 1215 + 1014], 6);
    EXPECT_EQ(0, std::memcmp(image.data() + 15673, t.lookups, 366));
    EXPECT_EQ(ImageText(image, 16039, 16), std::string(" KESTRAVON     ") + '\0');
    // 48 bytes into table 1 is its fourth 16-byte slot.
    EXPECT_EQ(ImageText(image, 16039 + 48, 16), std::string("Verze  2.01    ") + '\0');
    // An empty 21-byte slot: 20 blanks and a zero (table 9 slot 5 holds 16 blanks).
    EXPECT_EQ(ImageText(image, 16807 + 5 * 21, 21), std::string(20, ' ') + '\0');
    // The 55-byte reserved block ends where the terminal settings begin (18507 + 55 = 18562), and
    // its bytes are copied unchanged.
    EXPECT_EQ(ImageText(image, 18507, 55), std::string(55, '\x5A'));
    // Every byte from 18830 up to 20000 stays zero.
    for (size_t i = 18830; i < 20000; ++i) ASSERT_EQ(image[i], 0) << i;

    // The terminal settings with the terminal's numbering.
    const uint8_t* ts = image.data() + 18562;
    const uint8_t head[7] = {1, 1, 44, 0, 0, 1, 0};  // leadFlag, startTarget form 1, delimiters, separate, sendPort
    EXPECT_EQ(0, std::memcmp(ts, head, sizeof head));
    const uint8_t middle[7] = {1, 1, 1, 0x32, 1, 2, 6};  // bytes 27..33
    EXPECT_EQ(0, std::memcmp(ts + 27, middle, sizeof middle));
}

TEST(DownloadImage, TerminalSettingsConversions) {
    Template t = NewTemplate();
    TerminalSettings& ts = t.terminalSettings;
    ts.startTarget = 1;
    ts.sendPort = 2;
    ts.receivePort = 1;
    ts.baudRate = 4;
    ts.backlight = 1;
    ts.backlightTimeout = 9;
    ts.dataClearing = 1;
    ts.recordDisplay = 255;  // additions are 8-bit
    const uint8_t password[12] = {'a', 'z', 'A', '0', 0x9A /* š */, 'm', '`', '{', 'q', 'b', 'x', 'y'};
    std::memcpy(ts.password, password, sizeof password);
    ts.reservedTail[0] = 0xEE;
    const TerminalSettings held = ts;

    const DownloadImage image = Build(t);
    const uint8_t* sent = image.data() + 18562;
    // Stored values shift on the way: sendPort 2 arrives as 3 at byte 5, backlightTimeout 9 as the
    // digit '9', and recordDisplay 255 plus one wraps to 0 at byte 32.
    EXPECT_EQ(sent[1], 11);
    EXPECT_EQ(sent[5], 3);
    EXPECT_EQ(sent[27], 2);
    EXPECT_EQ(sent[28], 5);
    EXPECT_EQ(sent[29], 2);
    EXPECT_EQ(sent[30], '9');
    EXPECT_EQ(sent[31], 2);
    EXPECT_EQ(sent[32], 0);
    // Only the first ten bytes are upper-cased, and only the letters a to z: 0x9A, '`' and '{'
    // stay as they are, and the last two bytes, 'x' and 'y', stay lowercase.
    const uint8_t expectedPassword[12] = {'A', 'Z', 'A', '0', 0x9A, 'M', '`', '{', 'Q', 'B', 'x', 'y'};
    EXPECT_EQ(0, std::memcmp(sent + 46, expectedPassword, sizeof expectedPassword));
    EXPECT_EQ(sent[69], 0xEE);
    EXPECT_EQ(0, std::memcmp(&t.terminalSettings, &held, sizeof held));  // the Template is not changed
}

TEST(DownloadImage, PromptSlotsArePaddedAndFullSlotsStayInside) {
    Template t = NewTemplate();
    SetTextField(t.prompts.utilityMenu[0], 21, "ab");
    std::memset(t.prompts.mainMenu[1], 'M', 16);  // no terminator, as a foreign file may hold
    const PromptTables before = t.prompts;
    const DownloadImage first = Build(t);
    // 16167 is table 3's offset; "ab" is padded with blanks to 20 bytes and closed by a zero.
    EXPECT_EQ(ImageText(first, 16167, 21), "ab" + std::string(18, ' ') + '\0');
    // A full 16-byte slot loses its last byte to the terminator instead of running into the next
    // slot, which keeps its own text.
    EXPECT_EQ(ImageText(first, 16103 + 16, 16), std::string(15, 'M') + '\0');
    EXPECT_EQ(ImageText(first, 16103 + 32, 16), std::string("3.Utility      ") + '\0');
    EXPECT_EQ(0, std::memcmp(&t.prompts, &before, sizeof before));
    DownloadImage second{};
    second.fill(0);
    BuildDownloadImage(t, second);
    // Building twice from the same Template gives identical images.
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace zemlix
