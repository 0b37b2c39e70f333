/*
 * Pins down the settings file format and the recent-files menu. ParsePreferences and
 * ReadPreferences take CR-separated fields in a fixed order; FormatPreferences and
 * WritePreferences write them back out. The cases fix the defaults, the exact bytes written,
 * parsing quirks, the cap on how many bytes are read, and a port stored either as a path or as a
 * COM number. They also cover writing through a symbolic link. PutRecentFile keeps the recent
 * list, and RecentMenuEntryText and CommandMenu turn it into menu entries placed before Help.
 */
#include "shell/Preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "shell/CommandMenu.h"

namespace zemlix {
namespace {

namespace fs = std::filesystem;

// Makes a unique folder under /tmp on construction and deletes it with all its contents when the
// test ends.
struct TempDir {
    fs::path path;
    TempDir() {
        char name[] = "/tmp/zemlix-prefs-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string File(const char* name) const { return (path / name).string(); }
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file in binary, so CR bytes are compared exactly.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Preferences, MissingOrEmptyFileGivesDefaultsAndKeepsRecentFiles) {
    TempDir dir;
    Preferences p;
    p.comPort = 9;
    p.alwaysOnTop = 1;
    p.recentFiles = {"/a.ZMX"};
    // With no file, every setting goes back to its default ("Unknow", port 1, always-on-top 0) but
    // the recent list is left as it was.
    ReadPreferences(dir.File("ZEMLIX.ini"), p);
    EXPECT_EQ(p.lastFile, "Unknow");
    EXPECT_EQ(p.comPort, 1);
    EXPECT_EQ(p.alwaysOnTop, 0);
    EXPECT_EQ(p.recentFiles, std::vector<std::string>{"/a.ZMX"});

    // Creates a zero-length file, which must read the same as a missing one.
    std::ofstream(dir.File("ZEMLIX.ini")).close();
    p.comPort = 9;
    ReadPreferences(dir.File("ZEMLIX.ini"), p);
    EXPECT_EQ(p.comPort, 1);
    EXPECT_EQ(p.recentFiles, std::vector<std::string>{"/a.ZMX"});
}

TEST(Preferences, WrittenFileIsExactAndReadsBack) {
    TempDir dir;
    Preferences p;
    p.lastFile = "/home/u/a.ZMX";
    p.downloadVia = 1;
    p.comPort = 17;
    p.speedIndex = 4;
    p.autoOpenLast = 1;
    p.recentFiles = {"/home/u/a.ZMX", "/b.ZMX"};
    const std::string path = dir.File("ZEMLIX.ini");
    ASSERT_TRUE(WritePreferences(path, p));
    EXPECT_EQ(ReadAll(path), "/home/u/a.ZMX\r1\r0\r17\r4\r1\r0\r/home/u/a.ZMX\r/b.ZMX\r");

    Preferences back;
    ReadPreferences(path, back);
    // Compared as formatted text, so every field, recent files included, must survive the round
    // trip.
    EXPECT_EQ(FormatPreferences(back), FormatPreferences(p));

    // The largest file the program writes stays within what it reads.
    Preferences big;
    big.lastFile = std::string(255, 'x');
    big.comPort = 255;
    big.recentFiles.assign(4, std::string(255, 'y'));
    // 256 for the name and its CR, 14 for the six number lines ("255\r" is 4, the others 2 each),
    // and 4 × 256 for the recent files: 256 + 14 + 1024 = 1294.
    EXPECT_EQ(FormatPreferences(big).size(), 1294u);
}

TEST(Preferences, ParsingPiecesByTheirPlace) {
    const struct {
        const char* bytes;
        const char* lastFile;
        long comPort;
        int downloadVia, alwaysOnTop;
        size_t recent;
    } cases[] = {
        // Runs of CR are one separator: the pieces after an empty line move up.
        {"f\r\r1\r0\r3\r0\r0\r1\r", "f", 3, 1, 1, 0},
        // CR LF endings: the digit fields begin with LF and read wrong.
        {"f\r\n1\r\n0\r\n3\r\n", "f", 0, 0x0A - 0x30, 0, 0},
        // A port line without a leading number is 0; missing lines are defaults.
        {"f\r0\r0\rCOM4\r", "f", 0, 0, 0, 0},
        {"f\r0\r0\r12abc\r0\r0\r0\ra\rb\rc\rd\re\r", "f", 12, 0, 0, 4},
        {"f\r0\r0\r99999999999999999999999\r", "f", LONG_MAX, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Preferences p;
        ParsePreferences(c.bytes, p);
        EXPECT_EQ(p.lastFile, c.lastFile) << c.bytes;
        EXPECT_EQ(p.comPort, c.comPort) << c.bytes;
        EXPECT_EQ(p.downloadVia, c.downloadVia) << c.bytes;
        EXPECT_EQ(p.alwaysOnTop, c.alwaysOnTop) << c.bytes;
        EXPECT_EQ(p.recentFiles.size(), c.recent) << c.bytes;
    }
}

TEST(Preferences, TheEncodingOfReceivedDataRidesOnTheReceiveLine) {
    Preferences p;
    p.receiveVia = 1;
    p.receivedEncoding = 1;
    // A receive line with encoding 1 is written as "1 utf-8"; any other suffix, as in the latin-2
    // case, reads as encoding 0.
    EXPECT_EQ(FormatPreferences(p), "Unknow\r0\r1 utf-8\r1\r0\r0\r0\r");
    const struct {
        const char* bytes;
        int receiveVia, encoding;
    } cases[] = {
        {"f\r0\r1 utf-8\r1\r", 1, 1},
        {"f\r0\r0\r1\r", 0, 0},
        {"f\r0\r0 latin-2\r1\r", 0, 0},
    };
    for (const auto& c : cases) {
        ParsePreferences(c.bytes, p);
        EXPECT_EQ(p.receiveVia, c.receiveVia) << c.bytes;
        EXPECT_EQ(p.receivedEncoding, c.encoding) << c.bytes;
    }
    // The largest file is one byte longer than what is read: its last CR.
    Preferences big;
    big.lastFile = std::string(255, 'x');
    big.comPort = 255;
    big.receivedEncoding = 1;
    big.recentFiles.assign(4, std::string(255, 'y'));
    const std::string bytes = FormatPreferences(big);
    // Six bytes more than the 1294 above, from " utf-8".
    EXPECT_EQ(bytes.size(), 1300u);
    ParsePreferences(bytes, p);
    // Even with the final CR cut off, all four 255-byte recent files come back whole.
    EXPECT_EQ(p.recentFiles, big.recentFiles);
    EXPECT_EQ(p.receivedEncoding, 1);
}

TEST(Preferences, OnlyTheBytesOfTheLargestWrittenFileAreRead) {
    std::string bytes = "f\r0\r0\r1\r0\r0\r0\r";
    // The header is 14 bytes: "f\r" plus six two-byte fields.
    const size_t header = bytes.size();
    // The run of 'a' fills the file exactly to kMaxPreferencesFileBytes, so "\rlost\r" lies wholly
    // past the limit and must be ignored.
    bytes += std::string(kMaxPreferencesFileBytes - header, 'a') + "\rlost\r";
    Preferences p;
    ParsePreferences(bytes, p);
    ASSERT_EQ(p.recentFiles.size(), 1u);
    EXPECT_EQ(p.recentFiles[0].size(), kMaxPreferencesFileBytes - header);
}

TEST(Preferences, ThePortIsStoredByItsPathAndANumberStillNamesCOMn) {
    Preferences p;
    ParsePreferences("f\r0\r0\r/dev/serial/by-id/usb-FTDI_X-if00-port0\r1\r0\r0\r/a.ZMX\r", p);
    EXPECT_EQ(p.portPath, "/dev/serial/by-id/usb-FTDI_X-if00-port0");
    // A port stored as a path leaves the COM number at its default 1 and does not shift the fields
    // after it: speed is still read as 1.
    EXPECT_EQ(p.comPort, 1);
    EXPECT_EQ(p.speedIndex, 1);
    EXPECT_EQ(PreferredPort(p), "/dev/serial/by-id/usb-FTDI_X-if00-port0");
    EXPECT_EQ(FormatPreferences(p), "f\r0\r0\r/dev/serial/by-id/usb-FTDI_X-if00-port0\r1\r0\r0\r/a.ZMX\r");
    // A numeric port line clears any earlier port path, and PreferredPort falls back to "COM" plus
    // the number.
    ParsePreferences("f\r0\r0\r12\r", p);
    EXPECT_EQ(p.portPath, "");
    EXPECT_EQ(PreferredPort(p), "COM12");

    // Every field at its longest still reads back whole.
    Preferences big;
    big.lastFile = std::string(255, 'x');
    // A port path of exactly kMaxPortPath characters, the longest the test expects to read back.
    big.portPath = "/" + std::string(kMaxPortPath - 1, 'p');
    big.recentFiles.assign(4, std::string(255, 'y'));
    Preferences back;
    ParsePreferences(FormatPreferences(big), back);
    EXPECT_EQ(FormatPreferences(back), FormatPreferences(big));
}

TEST(Preferences, ALinkedFileStaysALinkAndAFifoIsRefused) {
    TempDir dir;
    fs::create_directory(dir.File("shared"));
    const std::string path = dir.File("ZEMLIX.ini");
    // A relative link into shared/; writing must follow it and leave the link in place.
    fs::create_symlink("shared/ZEMLIX.ini", path);
    Preferences p;
    ASSERT_TRUE(WritePreferences(path, p));
    EXPECT_TRUE(fs::is_symlink(path));
    const std::string before = ReadAll(dir.File("shared/ZEMLIX.ini"));
    EXPECT_EQ(before, FormatPreferences(p));
    // A FIFO where the file should be is refused and stays.
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    // WritePreferences reports failure on a FIFO and leaves it as it is instead of replacing it.
    EXPECT_FALSE(WritePreferences(dir.File("fifo"), p));
    EXPECT_TRUE(fs::is_fifo(dir.File("fifo")));
}

TEST(RecentFiles, ListOrder) {
    Preferences p;
    // Each new file goes to the front, so three puts leave them newest first.
    for (const char* f : {"/1", "/2", "/3"}) PutRecentFile(p, f);
    EXPECT_EQ(p.recentFiles, (std::vector<std::string>{"/3", "/2", "/1"}));
    // The third moves to the top, the others keep their order.
    PutRecentFile(p, "/1");
    EXPECT_EQ(p.recentFiles, (std::vector<std::string>{"/1", "/3", "/2"}));
    EXPECT_EQ(p.lastFile, "/1");
    // Trace: /4 gives /4,/1,/3,/2; then /2 moves up to give /2,/4,/1,/3; then /5 enters and /3,
    // the oldest, drops out.
    PutRecentFile(p, "/4");
    // A fifth new file pushes the oldest out; comparison is case-sensitive.
    PutRecentFile(p, "/2");
    PutRecentFile(p, "/5");
    EXPECT_EQ(p.recentFiles, (std::vector<std::string>{"/5", "/2", "/4", "/1"}));
    PutRecentFile(p, "/5");
    // /5 is already first, so the list is unchanged; /A and /a are then two distinct entries.
    PutRecentFile(p, "/A");
    PutRecentFile(p, "/a");
    EXPECT_EQ(p.recentFiles, (std::vector<std::string>{"/a", "/A", "/5", "/2"}));
}

TEST(CommandMenu, RecentEntryTexts) {
    const std::string path27 = "/home/user/plans/shop-1.ZMX";
    ASSERT_EQ(path27.size(), 27u);
    // A path of at most 27 characters is returned as it is, without the "&n:" prefix.
    EXPECT_EQ(RecentMenuEntryText(0, path27), path27);
    const std::string path40 = "/home/user/projects/warehouse/stock1.ZMX";
    ASSERT_EQ(path40.size(), 40u);
    // Longer paths become 27 characters: the "&1:  " prefix (5), 7 leading characters, "..." and
    // the last 12.
    EXPECT_EQ(RecentMenuEntryText(0, path40), "&1:  /home/u...e/stock1.ZMX");
    EXPECT_EQ(RecentMenuEntryText(0, path40).size(), 27u);
    EXPECT_EQ(RecentMenuEntryText(3, path40).substr(0, 5), "&4:  ");
    // Characters, not bytes: 27 Czech letters stay whole, longer paths are
    // never cut inside a character.
    std::string czech;
    for (int i = 0; i < 27; ++i) czech += "č";
    EXPECT_EQ(RecentMenuEntryText(0, czech), czech);
    // 28 letters: prefix, 7 č, "...", then 11 č and ř, 27 characters in all.
    EXPECT_EQ(RecentMenuEntryText(0, czech + "ř"), "&1:  ččččččč...čččččččččččř");
}

TEST(CommandMenu, RecentEntriesSitBeforeHelpAndAbout) {
    // The test expects kRecentMenuPosition to be the index of Help when there are no recent files,
    // with a separator (command 0) just before it.
    const size_t p = kRecentMenuPosition;
    std::vector<MenuItem> menu = CommandMenu({});
    ASSERT_EQ(menu.size(), p + 3);
    EXPECT_EQ(menu[4].command, kCmdExportPicture);
    EXPECT_EQ(menu[p - 2].command, kCmdViewData);
    EXPECT_EQ(menu[p - 1].command, 0);
    EXPECT_EQ(menu[p].text, "Nápo&věda\tF1");
    EXPECT_EQ(menu[p].command, kCmdHelp);

    menu = CommandMenu({"/a.ZMX"});
    ASSERT_EQ(menu.size(), p + 5);
    // Recent entries take commands from 3300 upward in list order and are followed by their own
    // separator.
    EXPECT_EQ(menu[p].command, 3300);
    EXPECT_EQ(menu[p].text, "/a.ZMX");
    EXPECT_EQ(menu[p + 1].command, 0);
    EXPECT_EQ(menu[p + 2].command, kCmdHelp);
    EXPECT_EQ(menu[p + 3].command, kCmdAbout);
    EXPECT_EQ(menu[p + 4].command, kCmdExit);

    menu = CommandMenu({"/a", "/b", "/c", "/d"});
    // The fourth entry gets 3303, and the separator and Help shift down by four.
    EXPECT_EQ(menu[p + 3].command, 3303);
    EXPECT_EQ(menu[p + 4].command, 0);
    EXPECT_EQ(menu[p + 5].command, kCmdHelp);
}

}  // namespace
}  // namespace zemlix
