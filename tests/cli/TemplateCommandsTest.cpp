// zemlix-cli new, info and image, run as a script would run them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Cp1250.h"
#include "cli/CliFixture.h"
#include "model/PromptTables.h"

namespace zemlix {
namespace {

using TemplateCommands = testing::CliFixture;

// The file a new template must give, built from the layout alone.
std::vector<uint8_t> ExpectedNewFile() {
    // The file is 18942 bytes laid out back to back: a 10-byte signature with its NUL, then two
    // more bytes, reader settings from 12, ten 350-byte menus from 35, ten 1215-byte forms from
    // 3535, three 122-byte lookups from 15685, 27 prompt tables from 16051 and terminal settings
    // at 18574.
    std::vector<uint8_t> f(18942, 0);
    const char signature[] = "T650-1.00";
    std::memcpy(&f[0], signature, 10);
    const uint8_t reader[23] = {0x9B, 0xC9, 0x00, 0x3F, 0x80, 0x2D, 0x54, 0x80, 0x00, 0x19, 0x3D, 0x00,
                                0xFF, 0x01, 0xFE, 0x01, 0xFF, 0x01, 0xFF, 0x01, 0x66, 0x03, 0x03};
    std::memcpy(&f[12], reader, sizeof reader);
    // Menus are all zero. Forms:
    for (int n = 1; n <= 10; ++n) {
        // Form n begins at 3535 + (n - 1) * 1215, so form 2 begins at 4750. The third head byte is
        // the form's own number.
        const size_t form = 3535 + (n - 1) * 1215;
        const uint8_t head[19] = {0, 0, static_cast<uint8_t>(n), 0, 1, 1, 0, 1, 1, 1, '/', 0, 0, 1, 1, 1, 1, ':', 0};
        std::memcpy(&f[form], head, sizeof head);
        // Every row of every form gets the same defaults, at each member's offset plus the row
        // index.
        for (int r = 0; r < 8; ++r) {
            f[form + 205 + r] = 2;   // rowInput
            f[form + 221 + r] = 50;  // rowMaxLen
            f[form + 533 + r] = 20;  // rowPartialMax
            f[form + 597 + r] = 1;   // rowAutoEnter
        }
    }
    for (int n = 0; n < 3; ++n) {
        const size_t lookup = 15685 + n * 122;
        for (int k = 0; k < 8; ++k) f[lookup + 3 + k] = 1;
        f[lookup + 20] = 1;
    }
    const size_t tableOffsets[27] = {16051, 16115, 16179, 16347, 16411, 16475, 16539, 16651, 16819,
                                     16945, 17071, 17176, 17260, 17344, 17470, 17638, 17686, 17766,
                                     17850, 17930, 18010, 18058, 18090, 18154, 18202, 18328, 18456};
    const int slots[27] = {4, 4, 8, 4, 4, 4, 7, 8, 6, 6, 5, 4, 4, 6, 8, 3, 5, 4, 5, 5, 3, 2, 4, 3, 6, 8, 3};
    const int widths[27] = {16, 16, 21, 16, 16, 16, 16, 21, 21, 21, 21, 21, 21, 21,
                            21, 16, 16, 21, 16, 16, 16, 16, 16, 16, 21, 16, 21};
    // Slot s of table t sits at the table's offset plus s times its width. The default text goes
    // in as converted by Utf8ToCp1250, and the rest of the slot stays zero.
    for (int t = 0; t < 27; ++t) {
        for (int s = 0; s < slots[t]; ++s) {
            const std::string text = Utf8ToCp1250(DefaultPromptText(t + 1, s));
            std::memcpy(&f[tableOffsets[t] + s * widths[t]], text.data(), text.size());
        }
    }
    // Terminal settings start at 18574. Only the members set below are nonzero in a new file.
    const size_t ts = 18574;
    f[ts + 0] = 1;    // leadFlag
    f[ts + 2] = 44;   // delimiter1
    f[ts + 30] = 2;   // backlightTimeout
    f[ts + 32] = 1;   // recordDisplay
    f[ts + 33] = 6;   // recordDisplayTime
    return f;
}

TEST_F(TemplateCommands, NewWritesTheDefaultTemplateByteForByte) {
    ASSERT_EQ(Run("new '" + Path("a.ZMX") + "'"), 0) << err_;
    const std::vector<uint8_t> file = Bytes(Path("a.ZMX"));
    const std::vector<uint8_t> expected = ExpectedNewFile();
    ASSERT_EQ(file.size(), expected.size());
    // ASSERT stops at the first differing byte and names its offset.
    for (size_t i = 0; i < file.size(); ++i) ASSERT_EQ(file[i], expected[i]) << "offset " << i;
}

TEST_F(TemplateCommands, ImageOfANewTemplate) {
    ASSERT_EQ(Run("new '" + Path("a.ZMX") + "'"), 0);
    ASSERT_EQ(Run("image '" + Path("a.ZMX") + "' '" + Path("a.bin") + "'"), 0) << err_;
    const std::vector<uint8_t> file = Bytes(Path("a.ZMX"));
    // The 20000-byte image starts with the file's bytes from offset 12, so every image offset is
    // the file offset less 12. For example, terminal settings at 18574 in the file sit at 18562 in
    // the image.
    std::vector<uint8_t> expected(20000, 0);
    // The file's members without signature and reservedWord...
    std::copy(file.begin() + 12, file.begin() + 18842, expected.begin());
    // ...menus padded by the download pass: every item and no title 16 blanks...
    for (int m = 0; m < 10; ++m) {
        // Menu m starts at 23 + m * 350 in the image and its items 23 bytes further, 21 bytes
        // apart. The first 16 bytes of each item become blanks.
        for (int i = 0; i < 10; ++i) std::memset(&expected[23 + m * 350 + 23 + i * 21], ' ', 16);
    }
    // ...prompt slots padded to their width less one...
    const int slots[27] = {4, 4, 8, 4, 4, 4, 7, 8, 6, 6, 5, 4, 4, 6, 8, 3, 5, 4, 5, 5, 3, 2, 4, 3, 6, 8, 3};
    const int widths[27] = {16, 16, 21, 16, 16, 16, 16, 21, 21, 21, 21, 21, 21, 21,
                            21, 16, 16, 21, 16, 16, 16, 16, 16, 16, 21, 16, 21};
    // 16039 is the first prompt table: 16051 in the file less 12.
    size_t slot = 16039;
    for (int t = 0; t < 27; ++t) {
        for (int s = 0; s < slots[t]; ++s, slot += widths[t]) {
            size_t length = 0;
            while (length < static_cast<size_t>(widths[t] - 1) && expected[slot + length] != 0) ++length;
            std::memset(&expected[slot + length], ' ', widths[t] - 1 - length);
            expected[slot + widths[t] - 1] = 0;
        }
    }
    // Walking all 27 tables slot by slot must end at 18507, the end of the last table: 18456 + 3 *
    // 21 - 12.
    ASSERT_EQ(slot, 18507u);
    // ...and the terminal settings in the terminal's numbering.
    Put(expected, 18562, {1, 1, 44, 0, 0, 1});
    Put(expected, 18562 + 27, {1, 1, 1, 0x32, 1, 2, 6});

    const std::vector<uint8_t> image = Bytes(Path("a.bin"));
    ASSERT_EQ(image.size(), 20000u);
    for (size_t i = 0; i < image.size(); ++i) ASSERT_EQ(image[i], expected[i]) << "offset " << i;
    // The first slot read as text: 15 characters and a NUL in 16 bytes.
    EXPECT_EQ(std::string(image.begin() + 16039, image.begin() + 16055), std::string(" KESTRAVON     ") + '\0');
}

TEST_F(TemplateCommands, InfoShowsTextsInUtf8AndHidesThePassword) {
    ASSERT_EQ(Run("new '" + Path("a.ZMX") + "'"), 0);
    std::vector<uint8_t> file = Bytes(Path("a.ZMX"));
    const std::string prompt = Utf8ToCp1250("Číslo");
    // prompt.size() + 1 copies the string's terminating NUL as well, just as "tajne" is written
    // with 6 bytes for 5 letters. Form 1's row 1 prompt lies 37 bytes into the form.
    std::memcpy(&file[3535 + 37], prompt.data(), prompt.size() + 1);  // form 1 row 1 prompt
    file[3535 + 29] = 2;                                              // row 1: integer
    std::memcpy(&file[18574 + 46], "tajne", 6);                       // password
    file[18574 + 34] = 1;                                             // protect settings
    file[18574 + 34 + 9] = 1;                                         // protect backlight
    std::ofstream(Path("b.ZMX"), std::ios::binary).write(reinterpret_cast<const char*>(file.data()), 18942);
    ASSERT_EQ(Run("info '" + Path("b.ZMX") + "'"), 0) << err_;
    EXPECT_NE(out_.find("row 1: type \"celé číslo\", prompt \"Číslo\""), std::string::npos) << out_;
    EXPECT_NE(out_.find("reader settings: 9B C9 00 3F"), std::string::npos);
    EXPECT_NE(out_.find("\" KESTRAVON  \""), std::string::npos);
    EXPECT_NE(out_.find("  protect: (Nastavení, Podsvícení), password set\n"), std::string::npos) << out_;
    // Info may say a password is set, but its text must appear nowhere in the output.
    EXPECT_EQ(out_.find("tajne"), std::string::npos);
}

TEST_F(TemplateCommands, ExitCodes) {
    std::ofstream(Path("short.ZMX")) << "T650-1.00";
    // short.ZMX is too short to be a template; other.ZMX has the right size but the wrong content.
    std::ofstream(Path("other.ZMX")) << std::string(18942, 'x');
    struct Case {
        std::string arguments;
        int code;
    } const cases[] = {
        {"", 1},
        {"nonsense", 1},
        {"new", 1},
        {"image '" + Path("short.ZMX") + "'", 1},
        {"info '" + Path("missing.ZMX") + "'", 2},
        {"image '" + Path("missing.ZMX") + "' '" + Path("x.bin") + "'", 2},
        {"new '" + Path("no/such/folder.ZMX") + "'", 2},
        {"info '" + Path("short.ZMX") + "'", 3},
        {"image '" + Path("other.ZMX") + "' '" + Path("x.bin") + "'", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.arguments), c.code) << c.arguments;
        // A usage error says what was wrong, then where the help is.
        EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), c.code == 1 ? 2 : 1) << c.arguments << ": " << err_;
    }
    ASSERT_EQ(Run("new '" + Path("a.ZMX") + "'"), 0);
    // An unwritable image path fails with 2, and the message names the path.
    EXPECT_EQ(Run("image '" + Path("a.ZMX") + "' '" + Path("no/such/x.bin") + "'"), 2);
    EXPECT_TRUE(err_.find("no/such") != std::string::npos) << err_;
}

}  // namespace
}  // namespace zemlix
