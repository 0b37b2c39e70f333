// The real POSIX port against tools/terminal-peer on a pseudo-terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FakePlatform.h"
#include "integration/PeerProcess.h"
#include "link/Download.h"
#include "link/PosixSerialPort.h"
#include "link/SerialLink.h"
#include "link/Transfers.h"
#include "model/DownloadImage.h"
#include "model/FormRecord.h"
#include "model/ReaderSettings.h"
#include "model/Template.h"

namespace zemlix::testing {
namespace {

// Reads in binary mode, so CR LF and the single bytes of Windows-1250 text are compared exactly as
// the peer wrote them; a path that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets its own directory named after the test, emptied before and after, so files the
// peer wrote in an earlier run cannot satisfy a check.
class Transfer : public ::testing::Test {
protected:
    std::string dir;
    PosixSerialPort port;
    SystemClock clock;
    FakePlatform ui;
    LineSettings line;
    // env holds references to the four members above, which are declared first and so are
    // constructed before it.
    LinkEnvironment env{port, clock, ui, line};

    void SetUp() override {
        dir = std::string(ZEMLIX_BINARY_DIR) + "/transfer-test-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

// The image is built here step by step (normalise the forms, prepare, build) and must equal what
// MakeDownloadImage gives. The peer stores the bytes it received in image.bin, and they must match
// that image exactly, even with the --reply-at answers in the way.
TEST_F(Transfer, TemplateWithCradleSetUpArrivesByteForByte) {
    PeerProcess peer({"--cradle", "38400", "--image", dir + "/image.bin", "--reply-at", "7:2:ERR",
                      "--reply-at", "8:1:A\x01K"});
    ASSERT_FALSE(peer.Device().empty());
    TemplateStore store;
    ResetNewTemplate(store.tmpl);
    store.tmpl.terminalSettings.backlightTimeout = 2;
    Template expected = store.tmpl;
    NormaliseForms(expected.forms);
    PrepareForDownload(expected);
    DownloadImage image{};
    BuildDownloadImage(expected, image);

    DownloadImage made;
    MakeDownloadImage(store.tmpl, made);
    EXPECT_EQ(made, image);
    // The third field is the speed index that SpeedOfIndex takes; the fourth is true for the
    // cradle peers and false for the IrDA ones throughout these tests.
    EXPECT_EQ(DownloadTemplate(made, {peer.Device(), "", 0, true}, env), DownloadResult::Done);
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Nahrávání hotovo!     "});
    EXPECT_EQ(ReadFile(dir + "/image.bin"), std::string(image.begin(), image.end()));
    // Once the download is done the line is left at 115200 with DTR and RTS raised, and the port
    // is closed.
    EXPECT_EQ(line.speed, 115200u);
    EXPECT_TRUE(line.dtr && line.rts);
    EXPECT_FALSE(port.IsOpen());
}

// The first greeting is refused and memory runs full partway. The answer Yes to the retry question
// lets the second attempt finish, so three messages appear and the stored image holds all 20000
// bytes.
TEST_F(Transfer, TemplateOverIrdaAfterARefusedGreetingAndFull) {
    PeerProcess peer({"--irda", "57600", "--image", dir + "/image.bin", "--full-at", "150", "--greet-fail", "1"});
    TemplateStore store;
    ResetNewTemplate(store.tmpl);
    ui.answers = {MessageAnswer::Yes};
    DownloadImage image;
    MakeDownloadImage(store.tmpl, image);
    EXPECT_EQ(DownloadTemplate(image, {peer.Device(), "", 1, false}, env), DownloadResult::Done);
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"Paměť terminálu je plná! ",
                                                           "Chyba při nahrávání, zkusit znovu?          ",
                                                           "Nahrávání hotovo!     "}));
    EXPECT_EQ(ReadFile(dir + "/image.bin").size(), 20000u);
}

TEST_F(Transfer, CradleIsFoundAtEachOfTheFiveSpeeds) {
    const char* speeds[] = {"9600", "115200", "57600", "38400", "19200"};
    // Each pass starts a new peer; it is killed when `peer` goes out of scope at the end of the
    // pass, after the shared port has been closed.
    for (int i = 0; i < 5; ++i) {
        PeerProcess peer({"--cradle", speeds[i]});
        FakePlatform quiet;
        LinkEnvironment e{port, clock, quiet, line};
        // The index is shifted by two from the cradle's own position, so the asked speed differs
        // from the cradle's: the cradle at 9600 (i = 0) is asked for index 2, and the one at 38400
        // (i = 3) for index 0.
        const int index = (i + 2) % 5;
        ASSERT_TRUE(PrepareDownloadPort({peer.Device(), "", index, true}, e)) << speeds[i];
        // The terminal hears only what comes at the cradle's new speed.
        EXPECT_TRUE(GreetTerminal(e)) << speeds[i];
        EXPECT_EQ(line.speed, SpeedOfIndex(index));
        // The fixture's single port object is reused by the next pass, so it must be closed here.
        CloseSerialPort(port, true);
    }
}

// The file's lines are sent through a peer told, by --reply-at, to refuse some of them, and the
// download must still end Done with every line stored once.
TEST_F(Transfer, LookupFileWithRefusedLines) {
    PeerProcess peer({"--irda", "115200", "--expect", "lookup", "--lookup", dir + "/got.txt", "--reply-at",
                      "1:2:ERR"});
    const std::string path = dir + "/CODES.TXT";
    std::string content;
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        // Each line ends with a space before CR LF; the expected text keeps that space and turns
        // CR LF into LF.
        const std::string l = "item" + std::to_string(i) + ";Čeština \x0D\x0A";
        content += l;
        // The file is UTF-8: the terminal gets Windows-1250.
        expected += "item" + std::to_string(i) + ";\xC8" "e\x9Atina \n";
    }
    // The trailing "\r\nlast" checks two edges: the empty line is kept as a bare LF, and the last
    // line, which has no line end, gets one.
    content += "\r\nlast";
    expected += "\nlast\n";
    std::ofstream(path, std::ios::binary) << content;
    EXPECT_EQ(DownloadLookupFile({peer.Device(), "", 0, false}, env, path), DownloadResult::Done);
    EXPECT_EQ(ReadFile(dir + "/got.txt"), expected);
}

TEST_F(Transfer, LfCrLfAndCrLookupFilesArriveAsTheSameThreeLines) {
    // A fresh peer for each line-end style overwrites got.txt, so every pass checks only its own
    // download.
    for (const char* end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(std::string(end) == "\n" ? "LF" : std::string(end) == "\r" ? "CR" : "CR LF");
        PeerProcess peer({"--irda", "115200", "--expect", "lookup", "--lookup", dir + "/got.txt"});
        const std::string path = dir + "/CODES.TXT";
        std::ofstream(path, std::ios::binary) << "one" << end << "two;2" << end << "three" << end;
        EXPECT_EQ(DownloadLookupFile({peer.Device(), "", 0, false}, env, path), DownloadResult::Done);
        EXPECT_EQ(ReadFile(dir + "/got.txt"), "one\ntwo;2\nthree\n");
    }
}

TEST_F(Transfer, ReceiptWithLostAcksBadChecksumsAndWrongSequence) {
    std::string records;
    std::string expected;
    for (int i = 0; i < 23; ++i) {
        // Record 5 is empty to check that a blank record still gives its own CR LF line. The bytes
        // 0x8A and 0x9E are expected back unchanged.
        const std::string data = i == 5 ? "" : "rec" + std::to_string(i) + ";\x8A\x9E";
        records += data + "\n";
        expected += data + "\r\n";
    }
    std::ofstream(dir + "/records.txt", std::ios::binary) << records;
    // NAK on reading, two lost acknowledgements, a bad checksum and a wrong sequence number must
    // all be recovered from, with no record lost or repeated: exactly 23 records, 23 counter
    // updates and one path handed on.
    PeerProcess peer({"--cradle", "19200", "--records", dir + "/records.txt", "--read-reply", "2:NAK", "--lose-ack",
                      "0", "--lose-ack", "9", "--bad-checksum", "4", "--bad-seq", "12"});
    ui.answers = {MessageAnswer::Yes};
    const std::string path = dir + "/DATA.TXT";
    const ReceiveResult r = ReceiveData({peer.Device(), "", 2, true}, env, path);
    EXPECT_EQ(r.status, ReceiveStatus::Received);
    EXPECT_EQ(r.records, 23);
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(ui.receivedDataPaths, std::vector<std::string>{path});
    EXPECT_EQ(ui.counterShown.size(), 23u);
}

TEST_F(Transfer, ReceiptBrokenOffKeepsTheAcceptedRecords) {
    std::ofstream(dir + "/records.txt") << "a\nb\nc\nd\n";
    // The peer stops after three of the four records. The answer No declines to show the data, and
    // the file keeps the three accepted records in CR LF form.
    PeerProcess peer({"--irda", "9600", "--records", dir + "/records.txt", "--break-after", "3"});
    ui.answers = {MessageAnswer::No};
    const std::string path = dir + "/DATA.TXT";
    const ReceiveResult r = ReceiveData({peer.Device(), "", 4, false}, env, path);
    EXPECT_EQ(r.status, ReceiveStatus::BrokenOff);
    EXPECT_EQ(ReadFile(path), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"Čas pro spojení vypršel!",
                                                           "Přerušeno: přijato 3 záznamů, uloženy v " + path +
                                                               ".\nZobrazit přijatá data?"}));
}

}  // namespace
}  // namespace zemlix::testing
