/*
 * Drives the terminal download code against a LinkFixture, whose fake port answers each write from
 * a scripted or callback peer and whose virtual clock moves only while the code waits, so reply
 * limits and retries run instantly. The tests climb the download path from the bottom: ReadReply
 * collects one reply, GreetTerminal and SendFrame retry on top of it, TemplateFrame and
 * SendTemplateFrames build and send 100-byte image blocks, and RunDownload wraps a transfer in the
 * retry question and final message. The lookup part checks LookupLineSplitter's framing, then
 * DownloadLookupFile end to end, with its refusals before the port opens, UTF-8 conversion, and
 * stop or hang-up.
 */
#include "link/Download.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "link/LinkFixture.h"
#include "link/SerialLink.h"

namespace zemlix::testing {
namespace {

// Each case schedules `arriving` to land `delay` ms from the start and expects the reply with its
// final CR stripped plus the virtual ms spent; 3000 ms is the limit, so a reply due at 3001 ms
// yields nothing after exactly 3000 ms, and a reply with no CR comes back as it stands once the
// limit runs out.
TEST(ReadReply, StopsAtCrTenBytesOrTheLimit) {
    struct Case {
        const char* name;
        std::string arriving;
        uint64_t delay;
        std::string reply;
        uint64_t elapsed;
    };
    // In "long" only the first twelve of sixteen bytes come back with no wait, and in "cr inside a
    // chunk" all five bytes arrive together, so the inner CR stays in the reply and only the last
    // one is dropped.
    const Case cases[] = {
        {"ack", "ACK\r", 5, "ACK", 5},
        {"full", "FULL\r", 0, "FULL", 0},
        {"no cr", "AC", 0, "AC", 3000},
        {"silence", "", 0, "", 3000},
        {"too late", "ACK\r", 3001, "", 3000},
        {"long", "0123456789ABCDEF\r", 0, "0123456789AB", 0},
        {"cr inside a chunk", "A\rXY\r", 0, "A\rXY", 0},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case starts the clock at 0 with an empty incoming queue.
        LinkFixture f;
        f.port.Deliver(c.arriving, c.delay);
        EXPECT_EQ(ReadReply(f.port, f.clock), c.reply) << c.name;
        EXPECT_EQ(f.clock.now, c.elapsed) << c.name;
    }
}

// Each greeting write gets the next scripted reply 1 ms later; the first fixture needs two writes,
// the second succeeds on its third, and the third shows that a reply other than ACK on the third
// try ends the greeting with one warning.
TEST(GreetTerminal, RetriesUpToThreeTimes) {
    LinkFixture f;
    f.replies = {"", "ACK\r"};
    f.AnswerEachWrite();
    EXPECT_TRUE(GreetTerminal(f.env));
    EXPECT_EQ(f.port.AllWritten(), "KESTRA\rKESTRA\r");
    EXPECT_TRUE(f.ui.messages.empty());

    LinkFixture g;
    g.replies = {"NAK\r", "", "ACK"};  // the last one lacks its CR but is compared as received
    g.AnswerEachWrite();
    EXPECT_TRUE(GreetTerminal(g.env));

    LinkFixture h;
    h.replies = {"NAK\r", "", "AC\r", "ACK\r"};
    h.AnswerEachWrite();
    EXPECT_FALSE(GreetTerminal(h.env));
    // Three writes, so the ACK CR left at the end of the script is never asked for.
    EXPECT_EQ(h.port.writes.size(), 3u);
    EXPECT_EQ(h.ui.MessageTexts(), std::vector<std::string>{"Terminál není připraven!"});
    EXPECT_EQ(h.ui.messages[0].icon, MessageIcon::Warning);
}

// A FULL reply ends the sends at once with its own message, while ERR, NAK, silence or a cut ACK
// only cost a retry; in "never" the fifth reply stays unused because the fourth failure already
// gives up.
TEST(SendFrame, SendsUpToFourTimesAndStopsAtFull) {
    struct Case {
        const char* name;
        std::deque<std::string> replies;
        bool ok;
        size_t sends;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"ack", {"ACK\r"}, true, 1, {}},
        {"third", {"ERR\r", "", "ACK\r"}, true, 3, {}},
        {"fourth", {"", "", "", "ACK\r"}, true, 4, {}},
        {"never", {"ERR\r", "", "NAK\r", "AC\r", "ACK\r"}, false, 4, {"Chyba při nahrávání! "}},
        {"full", {"", "FULL\r", "ACK\r"}, false, 2, {"Paměť terminálu je plná! "}},
    };
    for (const Case& c : cases) {
        LinkFixture f;
        f.replies = c.replies;
        f.AnswerEachWrite();
        EXPECT_EQ(SendFrame(f.env, "frame"), c.ok) << c.name;
        EXPECT_EQ(f.port.writes.size(), c.sends) << c.name;
        EXPECT_EQ(f.ui.MessageTexts(), c.messages) << c.name;
        // Whatever message a case shows must be a warning captioned Chyba with only an Ok button.
        for (const ShownMessage& m : f.ui.messages) {
            EXPECT_EQ(m.caption, "Chyba") << c.name;
            EXPECT_EQ(m.buttons, MessageButtons::Ok) << c.name;
            EXPECT_EQ(m.icon, MessageIcon::Warning) << c.name;
        }
    }
}

// A 20000-byte image is 200 blocks of 100 bytes; each frame is the block's bytes, then their sum
// high byte first, then the block number as one byte.
TEST(TemplateFrame, ChecksumHighByteFirstThenBlockNumber) {
    std::vector<uint8_t> image(20000, 0);
    // Block 3: 100 bytes of 0xFF (sum 25500 = 0x639C); block 199: one 0x0D.
    std::fill(image.begin() + 300, image.begin() + 400, 0xFF);
    // Index 19950 lies in block 199 (bytes 19900 to 19999), so its sum is 0x000D and the frame
    // ends 0x00 0x0D 0xC7, 199 being 0xC7.
    image[19950] = 0x0D;
    const std::string frame3 = TemplateFrame(image.data(), 3);
    ASSERT_EQ(frame3.size(), 103u);
    EXPECT_EQ(frame3.substr(0, 100), std::string(100, '\xFF'));
    EXPECT_EQ(frame3.substr(100), std::string("\x63\x9C\x03"));
    // The length 3 is given because the leading zero byte would otherwise end the literal.
    EXPECT_EQ(TemplateFrame(image.data(), 199).substr(100), std::string("\x00\x0D\xC7", 3))
        << "checksum bytes go out as they are, 0x0D included";
}

// The peer acks every write at once, so no frame is retried and write i must be exactly
// TemplateFrame of block i, whose byte 102 is the block number.
TEST(SendTemplateFrames, AllBlocksInOrderWithProgressFrom5To100) {
    LinkFixture f;
    std::vector<uint8_t> image(20000);
    // The pattern makes neighbouring blocks differ, so a frame built from the wrong block also
    // fails the byte comparison.
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7);
    f.port.peer = [](FakePort& p, const std::string&) { p.Deliver("ACK\r"); };
    ASSERT_TRUE(SendTemplateFrames(f.env, image.data()));
    ASSERT_EQ(f.port.writes.size(), 200u);
    for (size_t i = 0; i < 200; ++i) {
        ASSERT_EQ(f.port.writes[i].bytes, TemplateFrame(image.data(), i));
        ASSERT_EQ(static_cast<uint8_t>(f.port.writes[i].bytes[102]), i);
    }
    // 201 steps, one more than the blocks; only the ends and the midpoint are pinned, and the loop
    // below asks just that values never fall and never pass 100.
    ASSERT_EQ(f.ui.progress.size(), 201u);
    EXPECT_EQ(f.ui.progress.front(), "set 5");
    EXPECT_EQ(f.ui.progress[100], "set 55");
    EXPECT_EQ(f.ui.progress.back(), "set 100");
    int last = 0;
    for (const std::string& step : f.ui.progress) {
        // Each step reads "set N", so the number starts after those four characters.
        const int value = std::stoi(step.substr(4));
        EXPECT_GE(value, last);
        EXPECT_LE(value, 100);
        last = value;
    }
}

// The peer acks the greeting, answers the first frame FULL and every later one ACK, and the user
// answers Yes, so the first attempt sends only block 0 and the second greets again and sends all
// 200: 201 frames.
TEST(RunDownload, FullAtBlock0ThenYesStartsAgainWithTheGreeting) {
    LinkFixture f;
    std::vector<uint8_t> image(20000, 1);
    int frames = 0;
    bool full = true;
    f.port.peer = [&](FakePort& p, const std::string& bytes) {
        if (bytes == "KESTRA\r") return p.Deliver("ACK\r");
        ++frames;
        p.Deliver(full ? "FULL\r" : "ACK\r");
        full = false;
    };
    f.ui.answers = {MessageAnswer::Yes};
    // The transfer callback runs again on the retry, each time inside its own progress window.
    const DownloadResult result = RunDownload({"COM2", "", 0, false}, f.env, [&] {
        return TransferWithProgress(f.env, [&] { return SendTemplateFrames(f.env, image.data()); });
    });
    EXPECT_EQ(result, DownloadResult::Done);
    EXPECT_EQ(frames, 201);
    ASSERT_EQ(f.ui.messages.size(), 3u);
    EXPECT_EQ(f.ui.messages[0].text, "Paměť terminálu je plná! ");
    const ShownMessage& question = f.ui.messages[1];
    EXPECT_EQ(question.caption, "Chyba");
    EXPECT_EQ(question.text, "Chyba při nahrávání, zkusit znovu?          ");
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.icon, MessageIcon::Question);
    const ShownMessage& done = f.ui.messages[2];
    EXPECT_EQ(done.caption, "Nahrávání");
    EXPECT_EQ(done.text, "Nahrávání hotovo!     ");
    EXPECT_EQ(done.buttons, MessageButtons::Ok);
    EXPECT_EQ(done.icon, MessageIcon::Warning);
    EXPECT_EQ(f.port.writes[0].bytes, "KESTRA\r");
    EXPECT_EQ(f.port.writes[2].bytes, "KESTRA\r") << "the second attempt greets again";
    // Block 0 fails before any progress step, so the first window's open is followed directly by
    // its close.
    EXPECT_EQ(f.ui.progress.front(), "open Průběh|Nahrávám...   |100");
    EXPECT_EQ(f.ui.progress[1], "close");
    // The port ends closed, and its input was discarded exactly once over both attempts.
    EXPECT_FALSE(f.port.open);
    EXPECT_EQ(f.port.discards, 1);
}

// With no peer the terminal never answers: three greetings of 3000 ms each make the 9000 ms, the
// transfer never starts so no progress window opens, and No to the retry question returns Failed.
TEST(RunDownload, NoGreetingAndNoMeansFailedWithoutProgressWindow) {
    LinkFixture f;
    f.ui.answers = {MessageAnswer::No};
    bool sent = false;
    const DownloadResult result = RunDownload({"COM2", "", 0, false}, f.env, [&] {
        return TransferWithProgress(f.env, [&] { return sent = true; });
    });
    EXPECT_EQ(result, DownloadResult::Failed);
    EXPECT_FALSE(sent);
    EXPECT_TRUE(f.ui.progress.empty());
    EXPECT_EQ(f.ui.MessageTexts(),
              (std::vector<std::string>{"Terminál není připraven!", "Chyba při nahrávání, zkusit znovu?          "}));
    EXPECT_EQ(f.clock.now, 9000u);
    EXPECT_FALSE(f.port.open);
}

// A lookup frame as the splitter is expected to emit it: the line's bytes, two checksum bytes, CR.
std::string Frame(const std::string& line, const std::string& checksum) { return line + checksum + "\r"; }

// The frames a splitter makes of `file` fed in pieces of `piece` bytes.
std::vector<std::string> Split(const std::string& file, size_t piece, size_t* longLine = nullptr) {
    LookupLineSplitter splitter;
    std::vector<std::string> frames;
    const auto sink = [&frames](const std::string& frame) {
        frames.push_back(frame);
        return true;
    };
    // Feeding stops at the first piece the splitter refuses, and Finish, which emits a last line
    // that has no end, runs only if every piece was taken.
    bool whole = true;
    for (size_t at = 0; whole && at < file.size(); at += piece) {
        whole = splitter.Feed(reinterpret_cast<const uint8_t*>(file.data()) + at,
                              std::min(piece, file.size() - at), sink);
    }
    if (whole) splitter.Finish(sink);
    // The 1-based number of the first line that is too long, or 0 when there is none.
    if (longLine) *longLine = splitter.LongLine();
    return frames;
}

// Checksums are the byte sum high byte first, a 0x0D byte going out as 0x0E: "A1;x" is
// 65+49+59+120 = 293 = 0x0125, "B2" is 66+50 = 0x74, 0xFF+0x0E = 0x010D becomes 01 0E, and
// thirteen 0xFF plus 0x1A = 3341 = 0x0D0D becomes 0E 0E. CR, LF, CR LF and LF CR each end one
// line, and an empty line is a frame of two zero bytes and CR.
TEST(LookupLineSplitter, FramesChecksumsAndLineEnds) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> frames;
    };
    // The frames of lines A, B and C, which every line-end style below must yield.
    const std::vector<std::string> three = {Frame("A", std::string("\x00\x41", 2)), Frame("B", std::string("\x00\x42", 2)),
                                            Frame("C", std::string("\x00\x43", 2))};
    const Case cases[] = {
        {"two lines", "A1;x\r\nB2\r\n", {Frame("A1;x", "\x01\x25"), Frame("B2", std::string("\x00\x74", 2))}},
        {"last without an end", "A\r\nB", {Frame("A", std::string("\x00\x41", 2)), Frame("B", std::string("\x00\x42", 2))}},
        {"empty file", "", {}},
        {"only lf", "\n\n", {std::string("\x00\x00\r", 3), std::string("\x00\x00\r", 3)}},
        {"empty line between", "A\r\r\nB\r",
         {Frame("A", std::string("\x00\x41", 2)), std::string("\x00\x00\r", 3), Frame("B", std::string("\x00\x42", 2))}},
        {"checksum 0x010D", "\xFF\x0E\r", {Frame("\xFF\x0E", "\x01\x0E")}},
        {"checksum 0x0D0D", std::string(13, '\xFF') + std::string(1, '\x1A') + "\r",
         {Frame(std::string(13, '\xFF') + "\x1A", "\x0E\x0E")}},
        {"lf ends a line", "A\nB\r", {Frame("A", std::string("\x00\x41", 2)), Frame("B", std::string("\x00\x42", 2))}},
        {"lf only file", "A\nB\nC\n", three},
        {"crlf file", "A\r\nB\r\nC\r\n", three},
        {"cr only file", "A\rB\rC\r", three},
        {"lf cr is one end", "A\n\rB\n\rC\n\r", three},
        {"empty lines of lf cr", "A\n\r\n\rB", {Frame("A", std::string("\x00\x41", 2)), std::string("\x00\x00\r", 3),
                                                Frame("B", std::string("\x00\x42", 2))}},
        {"empty lines of crlf", "A\r\n\r\nB", {Frame("A", std::string("\x00\x41", 2)), std::string("\x00\x00\r", 3),
                                                Frame("B", std::string("\x00\x42", 2))}},
    };
    for (const Case& c : cases) {
        // A CR LF split between two pieces is still one line end.
        for (size_t piece : {size_t{1}, size_t{2}, size_t{128}}) {
            // Starting at 99 proves that Split writes the result rather than leaving it untouched.
            size_t longLine = 99;
            EXPECT_EQ(Split(c.file, piece, &longLine), c.frames) << c.name << " piece " << piece;
            EXPECT_EQ(longLine, 0u) << c.name;
        }
    }
}

// 257 bytes is the longest line allowed; in the second case the third line is 258 bytes, and in
// the third the 258-byte second line has no end.
TEST(LookupLineSplitter, FindsTheFirstLineOver257Bytes) {
    const std::string ok(257, '\xFF');
    const struct {
        std::string file;
        size_t longLine;
    } cases[] = {
        {ok + "\r\n", 0},
        {ok + "\r\n" + "x\r\n" + ok + "y\r\n" + ok + "zz", 3},
        {"a\r" + ok + "+", 2},
        {"a\n" + std::string(1 << 20, 'x'), 2},  // no end at all: stops at once
    };
    for (const auto& c : cases) {
        size_t longLine = 99;
        Split(c.file, 128, &longLine);
        EXPECT_EQ(longLine, c.longLine);
    }
}

// Each test writes its file under the build directory with the test's name in it, and TearDown
// deletes it.
class LookupDownload : public ::testing::Test {
protected:
    std::string path = std::string(ZEMLIX_BINARY_DIR) + "/lookup-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".TXT";
    void Write(const std::string& content) { std::ofstream(path, std::ios::binary) << content; }
    void TearDown() override { std::filesystem::remove(path); }
};

// The first four OVER writes are answered ERR, so the first attempt's OVER fails after four sends;
// Yes to the retry question repeats the greeting and every line, and the fifth OVER gets ACK.
TEST_F(LookupDownload, SendsLinesThenOverAndRepeatsTheWholeFileOnYes) {
    Write("A1;x\r\nB2\r\n");
    LinkFixture f;
    int overs = 0;
    f.port.peer = [&](FakePort& p, const std::string& bytes) {
        if (bytes == "OVER\r" && ++overs <= 4) return p.Deliver("ERR\r");
        p.Deliver("ACK\r");
    };
    f.ui.answers = {MessageAnswer::Yes};
    EXPECT_EQ(DownloadLookupFile({"COM1", "", 0, false}, f.env, path), DownloadResult::Done);
    const std::string attempt1 = "KESTRA\r" + Frame("A1;x", "\x01\x25") + Frame("B2", std::string("\x00\x74", 2)) +
                                 "OVER\rOVER\rOVER\rOVER\r";
    const std::string attempt2 = "KESTRA\r" + Frame("A1;x", "\x01\x25") + Frame("B2", std::string("\x00\x74", 2)) +
                                 "OVER\r";
    EXPECT_EQ(f.port.AllWritten(), attempt1 + attempt2);
    EXPECT_EQ(f.ui.MessageTexts(), (std::vector<std::string>{"Chyba při nahrávání! ",
                                                             "Chyba při nahrávání, zkusit znovu?          ",
                                                             "Nahrávání hotovo!     "}));
}

TEST_F(LookupDownload, ProgressFollowsThe128BytePieces) {
    std::string content;
    for (int i = 0; i < 30; ++i) content += "line" + std::to_string(i) + "\r\n";
    // Ten lines line0 to line9 of 7 bytes and twenty of 8 bytes make 230, read as pieces of 128
    // and 102 bytes.
    ASSERT_EQ(content.size(), 230u);
    Write(content);
    LinkFixture f;
    f.port.peer = [](FakePort& p, const std::string&) { p.Deliver("ACK\r"); };
    ASSERT_EQ(DownloadLookupFile({"COM1", "", 0, false}, f.env, path), DownloadResult::Done);
    // The 55 matches the first 128 of 230 bytes, rounded down.
    EXPECT_EQ(f.ui.progress, (std::vector<std::string>{"open Průběh|Nahrávám...   |100", "set 55", "set 100",
                                                       "set 100", "close"}));
    // The greeting, one frame per line, and OVER.
    EXPECT_EQ(f.port.writes.size(), 1u + 30u + 1u);
}

TEST_F(LookupDownload, EmptyFileSendsOnlyOver) {
    Write("");
    LinkFixture f;
    f.port.peer = [](FakePort& p, const std::string&) { p.Deliver("ACK\r"); };
    ASSERT_EQ(DownloadLookupFile({"COM1", "", 0, false}, f.env, path), DownloadResult::Done);
    // A file with no lines still greets and ends with OVER.
    EXPECT_EQ(f.port.AllWritten(), "KESTRA\rOVER\r");
}

TEST_F(LookupDownload, LongLineOrMissingFileIsRefusedBeforeThePortOpens) {
    Write("ok\r\n" + std::string(258, 'x') + "\r\n");
    LinkFixture f;
    EXPECT_EQ(DownloadLookupFile({"COM1", "", 0, false}, f.env, path), DownloadResult::FormatRefused);
    EXPECT_EQ(f.port.opens, 0);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, "Chyba");
    EXPECT_NE(f.ui.messages[0].text.find("Řádek 2 "), std::string::npos) << f.ui.messages[0].text;

    LinkFixture g;
    EXPECT_EQ(DownloadLookupFile({"COM1", "", 0, false}, g.env, path + ".missing"), DownloadResult::FileFailed);
    EXPECT_EQ(g.port.opens, 0);
    EXPECT_EQ(g.ui.MessageTexts(),
              std::vector<std::string>{"Nelze otevřít soubor!\n" + path + ".missing: soubor nebo složka neexistuje"});
    EXPECT_EQ(g.ui.messages[0].icon, MessageIcon::Warning);
}

// The lines a terminal answering ACK to everything got, without checksums.
std::vector<std::string> SentLines(const FakePort& port) {
    std::vector<std::string> lines;
    for (const FakePort::Written& w : port.writes) {
        // Drops the greeting and OVER, and from each line frame its two checksum bytes and CR.
        if (w.bytes != "KESTRA\r" && w.bytes != "OVER\r") lines.push_back(w.bytes.substr(0, w.bytes.size() - 3));
    }
    return lines;
}

// Valid UTF-8, with or without a byte order mark, is converted and the progress text says so; the
// mark alone makes the file UTF-8 and is not sent; an overlong form or a sequence cut off at the
// end keeps the file's bytes unchanged.
TEST_F(LookupDownload, Utf8GoesOutAsWindows1250AndAnythingElseAsItIs) {
    const std::string cajCp1250 = "\xE8" "aj";  // čaj
    std::string longLine;
    for (int i = 0; i < 257; ++i) longLine += "č";
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> lines;
        const char* progress;
    } cases[] = {
        {"utf-8", "čaj;1\nŽluť\n", {cajCp1250 + ";1", "\x8E" "lu\x9D"}, "Nahrávám (UTF-8 převedeno do Windows-1250)...   "},
        {"mark only", "\xEF\xBB\xBF" "A;1\n", {"A;1"}, "Nahrávám (UTF-8 převedeno do Windows-1250)...   "},
        {"mark and utf-8", "\xEF\xBB\xBF" "čaj\n", {cajCp1250}, "Nahrávám (UTF-8 převedeno do Windows-1250)...   "},
        {"windows-1250", cajCp1250 + "\n", {cajCp1250}, "Nahrávám...   "},
        {"ascii", "A;1\n", {"A;1"}, "Nahrávám...   "},
        {"overlong form is no utf-8", "\xC0\xAF\n", {"\xC0\xAF"}, "Nahrávám...   "},
        {"cut sequence is no utf-8", "A\xC4", {"A\xC4"}, "Nahrávám...   "},
        // 257 characters of two bytes each fit: the limit counts what is sent.
        {"long in bytes, not in characters", longLine, {std::string(257, '\xE8')},
         "Nahrávám (UTF-8 převedeno do Windows-1250)...   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.file);
        LinkFixture f;
        f.port.peer = [](FakePort& p, const std::string&) { p.Deliver("ACK\r"); };
        ASSERT_EQ(DownloadLookupFile({"COM1", "", 0, false}, f.env, path), DownloadResult::Done);
        EXPECT_EQ(SentLines(f.port), c.lines);
        EXPECT_EQ(f.ui.progress.front(), std::string("open Průběh|") + c.progress + "|100");
    }
}

// One character outside Windows-1250 refuses the file before the port opens, naming line and
// column; with the fourth argument true both such characters go out as "?" and a message gives
// their count.
TEST_F(LookupDownload, ACharacterWindows1250LacksIsRefusedOrWithLossySentAsAQuestionMark) {
    Write("čaj\nA日本\n");
    LinkFixture f;
    f.port.peer = [](FakePort& p, const std::string&) { p.Deliver("ACK\r"); };
    EXPECT_EQ(DownloadLookupFile({"COM1", "", 0, false}, f.env, path), DownloadResult::FormatRefused);
    EXPECT_EQ(f.port.opens, 0);
    EXPECT_EQ(f.ui.MessageTexts(), std::vector<std::string>{"Lookup soubor v UTF-8 má na řádku 2, sloupci 2 znak, "
                                                            "který Windows-1250 nemá. Soubor nebyl odeslán."});

    LinkFixture g;
    g.port.peer = [](FakePort& p, const std::string&) { p.Deliver("ACK\r"); };
    EXPECT_EQ(DownloadLookupFile({"COM1", "", 0, false}, g.env, path, true), DownloadResult::Done);
    EXPECT_EQ(SentLines(g.port), (std::vector<std::string>{"\xE8" "aj", "A??"}));
    EXPECT_EQ(g.ui.MessageTexts().front(), "Znaky lookup souboru, které Windows-1250 nemá, se odešlou jako \"?\": 2");
}

// A stop already set when the file is checked returns Stopped with no port opened, nothing written
// and no message.
TEST_F(LookupDownload, AStopDuringTheCheckSendsNothing) {
    Write("A\r\nB\r\n");
    LinkFixture f;
    std::atomic<bool> stop{true};
    f.env.stop = &stop;
    EXPECT_EQ(DownloadLookupFile({"COM1", "", 0, false}, f.env, path), DownloadResult::Stopped);
    EXPECT_EQ(f.port.opens, 0);
    EXPECT_TRUE(f.port.writes.empty());
    EXPECT_TRUE(f.ui.messages.empty());
}

// The greeting is acked after 1 ms; the first line's write then sets either the port's hungUp or
// the stop flag, and no reply ever comes.
TEST_F(LookupDownload, StopOrHangUpEndsWithoutTheRetryQuestion) {
    Write("A\r\nB\r\n");
    for (bool hangUp : {false, true}) {
        SCOPED_TRACE(hangUp ? "hang-up" : "stop");
        LinkFixture f;
        std::atomic<bool> stop{false};
        f.env.stop = &stop;
        // The terminal greets, then the first line meets a silent terminal.
        f.port.peer = [&](FakePort& p, const std::string& bytes) {
            if (bytes == "KESTRA\r") return p.Deliver("ACK\r", 1);
            if (hangUp) f.port.hungUp = true;
            else stop = true;
        };
        const uint64_t start = f.clock.now;
        EXPECT_EQ(DownloadLookupFile({"COM1", "", 0, false}, f.env, path),
                  hangUp ? DownloadResult::PortFailed : DownloadResult::Stopped);
        EXPECT_EQ(f.port.writes.size(), 2u) << "the line is not sent again";
        // Either way the wait ends within kStopCheckMs after the greeting's 1 ms.
        EXPECT_LE(f.clock.now - start, 1u + kStopCheckMs);
        EXPECT_EQ(f.ui.MessageTexts(),
                  hangUp ? std::vector<std::string>{"Spojení přerušeno: port /dev/ttyS0 se odpojil (zařízení bylo "
                                                    "odebráno nebo vypnuto)."}
                         : std::vector<std::string>{});
        // Both ways close the progress window and the port.
        EXPECT_EQ(f.ui.progress.back(), "close");
        EXPECT_FALSE(f.port.open);
    }
}

// Cancelling the dialog returns nothing and shows no message; a chosen path of 256 characters is
// refused with a message.
TEST(ChooseLookupFile, OffersTxtFilesAndCancelEndsQuietly) {
    LinkFixture f;
    f.ui.chosenFiles = {std::nullopt};
    EXPECT_EQ(ChooseLookupFile(f.ui), std::nullopt);
    ASSERT_EQ(f.ui.fileDialogs.size(), 1u);
    const FileDialogCall& call = f.ui.fileDialogs[0];
    EXPECT_FALSE(call.save);
    ASSERT_EQ(call.request.filters.size(), 1u);
    EXPECT_EQ(call.request.filters[0].label, "Lookup soubory {*.TXT}");
    EXPECT_EQ(call.request.filters[0].pattern, "*.TXT");
    EXPECT_EQ(call.request.defaultExtension, "TXT");
    EXPECT_TRUE(f.ui.messages.empty());

    LinkFixture g;
    g.ui.chosenFiles = {"/" + std::string(255, 'x')};
    EXPECT_EQ(ChooseLookupFile(g.ui), std::nullopt);
    EXPECT_EQ(g.ui.MessageTexts(), std::vector<std::string>{"Cesta k souboru je delší než 255 znaků!"});
}

}  // namespace
}  // namespace zemlix::testing
