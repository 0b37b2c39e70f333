/*
 * Drives ReceiveData, the transfer of records from a terminal into a data file, through a FakePort
 * whose peer is a scripted FakeTerminal. Every write the receiver makes is handed to that peer at
 * once, and the answers are queued with a delay on LinkFixture's clock. Each Receipt test checks
 * the status and record count, the exact bytes written back, the file left on disk, the messages,
 * counter and viewer calls, and often the clock. Receipt tests run once per ReceivedEncoding.
 * CheckRecord and CollectRecord are then tested on their own.
 */
#include "link/Receive.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "link/LinkFixture.h"
#include "link/SerialLink.h"
#include "base/Cp1250.h"

namespace zemlix::testing {
namespace {

// The terminal's side of the receipt: answers "READ\r", sends its records
// one by one, repeats one after "NAK\r", goes on after "ACK\r", ends with
// "OVER\r". Faults are set per record index.
struct FakeTerminal {
    std::deque<std::string> requestAnswers;  // answers to "READ\r"; then "ACK\r"
    std::vector<std::string> records;        // as framed on the wire
    std::map<size_t, std::string> firstSend;  // record i goes out like this the first time
    std::map<size_t, bool> ackLost;           // record i is sent again after its ACK
    size_t silentFrom = SIZE_MAX;            // records from this index on never come
    size_t deafIndex = SIZE_MAX;             // at this record, the first `deafWrites` writes go unheard
    int deafWrites = 0;
    size_t next = 0;
    int requests = 0;
    bool sending = false;

    // Tests that need extra behaviour copy port.peer after this call and wrap the copy.
    void Attach(FakePort& port) {
        port.peer = [this](FakePort& p, const std::string& bytes) { Take(p, bytes); };
    }
    // Each write from the receiver arrives as one command. A NAK or any other unrecognised write
    // leaves next unchanged, so the current record is sent again.
    void Take(FakePort& p, const std::string& bytes) {
        // Only an ACK answer starts the records; any other queued answer, including an empty one,
        // leaves the receiver waiting or refused.
        if (bytes == "READ\r") {
            ++requests;
            std::string answer = "ACK\r";
            if (!requestAnswers.empty()) {
                answer = requestAnswers.front();
                requestAnswers.pop_front();
            }
            // Answers come 1 clock unit after the request, records 2 after the write that triggers
            // them.
            p.Deliver(answer, 1);
            if (answer == "ACK\r") SendCurrent(p);
            return;
        }
        if (bytes == "ACK\r") {
            auto lost = ackLost.find(next);
            // A lost ACK is spent once: the flag is cleared, next stays, and the same record goes
            // out again.
            if (lost != ackLost.end() && lost->second) lost->second = false;
            else ++next;
        }
        // While next sits at deafIndex, each write is dropped without an answer until deafWrites
        // reaches zero.
        if (next == deafIndex && deafWrites > 0) {
            --deafWrites;
            return;
        }
        SendCurrent(p);
    }
    void SendCurrent(FakePort& p) {
        // Past the end (after OVER was acknowledged), or from silentFrom on, nothing is sent.
        if (next >= silentFrom || next > records.size()) return;
        if (next == records.size()) return p.Deliver("OVER\r", 2);
        auto fault = firstSend.find(next);
        // A faulty first copy replaces the record once and is then erased, so the next send of
        // that index is the real record.
        if (fault != firstSend.end()) {
            p.Deliver(fault->second, 2);
            firstSend.erase(fault);
            return;
        }
        p.Deliver(records[next], 2);
    }
};

std::string ReadFile(const std::string& path) {
    // Binary mode keeps CR LF as stored, so the comparisons see the exact bytes.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every receipt runs with both encodings of the data file: what is kept
// under every fault is the same, only the bytes of the letters differ.
class Receipt : public ::testing::TestWithParam<ReceivedEncoding> {
protected:
    // The folder is named after the running test; for a parameterised test the name carries the
    // encoding, so the two runs use separate folders.
    std::string dir = std::string(ZEMLIX_BINARY_DIR) + "/receive-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string path = dir + "/DATA.TXT";
    LinkFixture f;
    FakeTerminal terminal;
    void SetUp() override {
        // Each test starts from an empty folder, so FilesInDir counts only what the receipt left.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        terminal.Attach(f.port);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    LinkRequest Request() const {
        LinkRequest request{"COM1", "", 0, false};
        // A test written with TEST_F has no parameter: Windows-1250.
        if (::testing::UnitTest::GetInstance()->current_test_info()->value_param()) request.encoding = GetParam();
        return request;
    }
    // Records' data (Windows-1250) as the file keeps them.
    std::string Stored(const std::string& data) const {
        // In the Utf8 run, the expected file bytes are the Windows-1250 data converted to UTF-8.
        return Request().encoding == ReceivedEncoding::Utf8 ? Cp1250ToUtf8(data) : data;
    }
    ReceiveResult Run() { return ReceiveData(Request(), f.env, path); }
    size_t FilesInDir() const {
        size_t n = 0;
        // Only regular files count, so a leftover temporary file adds one, while subfolders such
        // as "real" do not.
        for (auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file();
        return n;
    }
};

TEST_P(Receipt, ThreeRecordsThenOverAreStoredAndOfferedForViewing) {
    // The middle record has empty data, and the last carries two bytes above 0x7F, so the stored
    // form differs between the encodings.
    terminal.records = {TerminalRecord(0, "123;abc"), TerminalRecord(1, ""), TerminalRecord(2, "\x8A\xE8")};
    f.ui.answers = {MessageAnswer::Yes};
    const ReceiveResult r = Run();
    EXPECT_EQ(r.status, ReceiveStatus::Received);
    EXPECT_EQ(r.records, 3);
    // Each record's data is stored with CR LF after it; the empty record becomes an empty line.
    EXPECT_EQ(ReadFile(path), Stored("123;abc\r\n\r\n\x8A\xE8\r\n"));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, "Nahrát data");
    EXPECT_EQ(f.ui.messages[0].text, "Hotovo : přijato 3 záznamů.\nZobrazit přijatá data?");
    EXPECT_EQ(f.ui.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(f.ui.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(f.ui.receivedDataPaths, std::vector<std::string>{path});
    // The counter shows the running total after each accepted record and is removed once at the
    // end. OVER itself gets no ACK.
    EXPECT_EQ(f.ui.counterShown, (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(f.ui.counterRemoved, 1);
    EXPECT_EQ(f.port.AllWritten(), "READ\rACK\rACK\rACK\r");
    EXPECT_FALSE(f.port.open);
    EXPECT_EQ(f.port.discards, 0);
    EXPECT_EQ(FilesInDir(), 1u) << "no temporary file is left";
}

TEST_P(Receipt, RepeatsWrongSequenceAndBadChecksumsAreAnsweredAndNotWritten) {
    // TerminalRecord lays out a sequence byte, the data, a two-byte checksum and CR, so index 2
    // here is the checksum's low byte.
    std::string badSum = TerminalRecord(1, "B");
    badSum[2] ^= 1;
    terminal.records = {TerminalRecord(0, "A"), TerminalRecord(1, "B"), TerminalRecord(2, "C")};
    terminal.ackLost[0] = true;                       // record 0 comes again after its ACK
    terminal.firstSend[1] = badSum;                   // then with a bad checksum
    terminal.firstSend[2] = TerminalRecord(7, "C");  // neither expected nor previous
    f.ui.answers = {MessageAnswer::No};
    const ReceiveResult r = Run();
    EXPECT_EQ(r.records, 3);
    EXPECT_EQ(ReadFile(path), "A\r\nB\r\nC\r\n");
    // Record 0 gets ACK, its resent copy is a repeat and gets ACK without being written, the bad
    // checksum gets NAK, B gets ACK, sequence 7 gets NAK, and C gets ACK.
    EXPECT_EQ(f.port.AllWritten(), "READ\r" "ACK\r" "ACK\r" "NAK\r" "ACK\r" "NAK\r" "ACK\r");
    EXPECT_TRUE(f.ui.receivedDataPaths.empty());
}

TEST_P(Receipt, SequenceNineBeforeAnyRecordIsARepeatAndNineWrapsToZero) {
    // Records 0 to 10 carry sequences 0 to 9 and then 0 again, so the eleventh shows the wrap from
    // nine to zero.
    for (int i = 0; i < 11; ++i) terminal.records.push_back(TerminalRecord(i % 10, std::to_string(i)));
    terminal.firstSend[0] = TerminalRecord(9, "ghost");
    // The ghost with sequence 9 is taken as a repeat of the record before 0 and acknowledged. That
    // ACK is spent on the lost flag, so record 0 is sent after it.
    terminal.ackLost[0] = true;  // the ghost's ACK does not count for record 0
    f.ui.answers = {MessageAnswer::No};
    const ReceiveResult r = Run();
    EXPECT_EQ(r.records, 11);
    EXPECT_EQ(ReadFile(path), "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n");
    EXPECT_EQ(f.port.AllWritten().substr(0, 13), "READ\rACK\rACK\r");
    // Eleven counter updates show that the ghost was not counted.
    EXPECT_EQ(f.ui.counterShown.size(), 11u);
}

TEST_P(Receipt, ChecksumByteCarried0x0DEndsTheRecordEarly) {
    // Sequence 0 and data 0x0C 0x01 sum to 0x0D: the low byte goes out as 0x0E.
    const std::string good = TerminalRecord(0, std::string(1, '\x0C') + "\x01");
    ASSERT_EQ(good.substr(3), std::string("\x0E\x00\r", 3));
    std::string raw = good;
    raw[3] = '\x0D';
    terminal.records = {good};
    // The receiver takes the bytes up to this 0x0D as one record and answers NAK; the leftover
    // "\x00\r" is another bad record and gets a second NAK. Each NAK makes the terminal send the
    // good copy. The first copy is accepted and triggers OVER, and the second arrives as a repeat
    // and is acknowledged.
    terminal.firstSend[0] = raw;  // ends at its low byte, then "\x00\r" follows
    f.ui.answers = {MessageAnswer::No};
    const ReceiveResult r = Run();
    EXPECT_EQ(r.records, 1);
    // The cut record and its tail are refused; the good copy sent after the
    // second NAK is a repeat by then.
    EXPECT_EQ(f.port.AllWritten(), "READ\r" "NAK\r" "NAK\r" "ACK\r" "ACK\r");
}

TEST_P(Receipt, TerminalRefusingEveryRequestGetsSixAndAnExistingFileStays) {
    std::ofstream(path) << "earlier data\r\n";
    terminal.requestAnswers = std::deque<std::string>(10, "NAK\r");
    const ReceiveResult r = Run();
    EXPECT_EQ(r.status, ReceiveStatus::NoData);
    // Six requests all answered with NAK end in NoData. Error then no-data are the two messages,
    // and the earlier file is left as it was.
    EXPECT_EQ(terminal.requests, 6);
    ASSERT_EQ(f.ui.messages.size(), 2u);
    EXPECT_EQ(f.ui.messages[0].caption, "Chyba");
    EXPECT_EQ(f.ui.messages[0].text, "Chyba při navazování spojení!  ");
    EXPECT_EQ(f.ui.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(f.ui.messages[1].caption, "Nahrát data");
    EXPECT_EQ(f.ui.messages[1].text, "Nebyla přijata žádná data!");
    EXPECT_EQ(f.ui.messages[1].icon, MessageIcon::None);
    EXPECT_EQ(ReadFile(path), "earlier data\r\n");
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_P(Receipt, SilentTerminalGetsFourRequestsAndNoFileIsLeft) {
    // Empty answers deliver nothing, so every request waits out its full limit.
    terminal.requestAnswers = std::deque<std::string>(10, "");
    const ReceiveResult r = Run();
    EXPECT_EQ(r.status, ReceiveStatus::NoData);
    EXPECT_EQ(terminal.requests, 4);
    // Four unanswered requests bring the clock to 12000 before the receipt gives up with a timeout
    // message.
    EXPECT_EQ(f.clock.now, 12000u);
    EXPECT_EQ(f.ui.MessageTexts(), (std::vector<std::string>{"Čas pro spojení vypršel!", "Nebyla přijata žádná data!"}));
    EXPECT_EQ(FilesInDir(), 0u);
}

TEST_P(Receipt, AnswerWithoutCrWaitsTheWholeLimit) {
    // Ten bytes are kept; the CR after them can no longer end the answer.
    terminal.requestAnswers = {"0123456789ACK\r", "ACK"};
    terminal.records = {};
    Run();
    EXPECT_EQ(terminal.requests, 3);
    // Two full waits come before the third request, which puts the clock at 6002 by the end.
    EXPECT_EQ(f.clock.now, 6002u);
}

TEST_P(Receipt, OverBeforeAnyRecordMeansNoData) {
    // With no records, the terminal sends OVER straight after the ACK: no counter is shown, the
    // counter is still removed, and no file is created.
    const ReceiveResult r = Run();
    EXPECT_EQ(r.status, ReceiveStatus::NoData);
    EXPECT_EQ(f.ui.MessageTexts(), std::vector<std::string>{"Nebyla přijata žádná data!"});
    EXPECT_EQ(f.ui.counterRemoved, 1);
    EXPECT_TRUE(f.ui.counterShown.empty());
    EXPECT_EQ(FilesInDir(), 0u);
}

TEST_P(Receipt, BreakOffAfterRecordsKeepsThemAndSaysTheReceiptBrokeOff) {
    std::ofstream(path) << "earlier data\r\n";
    terminal.records = {TerminalRecord(0, "A"), TerminalRecord(1, "B\x8E"), TerminalRecord(2, "C")};
    // After record 1's ACK the terminal falls silent. Ten NAKs go unanswered, then the receipt
    // breaks off, keeping both records and replacing the earlier file.
    terminal.silentFrom = 2;
    f.ui.answers = {MessageAnswer::No};
    const ReceiveResult r = Run();
    EXPECT_EQ(r.status, ReceiveStatus::BrokenOff);
    EXPECT_EQ(r.records, 2);
    EXPECT_EQ(ReadFile(path), Stored("A\r\nB\x8E\r\n"));
    EXPECT_EQ(f.ui.MessageTexts(),
              (std::vector<std::string>{"Čas pro spojení vypršel!", "Přerušeno: přijato 2 záznamů, uloženy v " + path +
                                                                        ".\nZobrazit přijatá data?"}));
    EXPECT_EQ(f.ui.counterRemoved, 1);
    std::string naks;
    for (int i = 0; i < 10; ++i) naks += "NAK\r";
    EXPECT_EQ(f.port.AllWritten(), "READ\rACK\rACK\r" + naks);
}

TEST_P(Receipt, BreakOffBeforeAnyRecordLeavesNoFile) {
    terminal.records = {TerminalRecord(0, "A")};
    terminal.silentFrom = 0;
    const ReceiveResult r = Run();
    EXPECT_EQ(r.status, ReceiveStatus::BrokenOff);
    EXPECT_EQ(f.ui.MessageTexts(), std::vector<std::string>{"Čas pro spojení vypršel!"});
    EXPECT_EQ(FilesInDir(), 0u);
    // The ACK answer arrives at 1, then eleven waits of 500 each pass with ten NAKs between them
    // before the receipt breaks off.
    EXPECT_EQ(f.clock.now, 1u + 11u * 500u);
}

TEST_P(Receipt, TenSilencesAreForgivenByACompleteRecord) {
    terminal.records = {TerminalRecord(0, "A"), TerminalRecord(1, "B")};
    terminal.deafIndex = 1;
    // The tenth NAK is heard, and record 1 arrives complete; it resets the silence count, so the
    // receipt does not break off.
    terminal.deafWrites = 10;  // the ACK of record 0 and nine NAKs go unheard
    f.ui.answers = {MessageAnswer::No};
    const ReceiveResult r = Run();
    EXPECT_EQ(r.status, ReceiveStatus::Received);
    EXPECT_EQ(r.records, 2);
}

TEST_P(Receipt, DialogFileAndPortFailures) {
    // A cancelled save dialog yields no file and no message.
    f.ui.chosenFiles = {std::nullopt};
    EXPECT_EQ(ChooseDataFile(f.ui), std::nullopt);
    ASSERT_EQ(f.ui.fileDialogs.size(), 1u);
    EXPECT_TRUE(f.ui.fileDialogs[0].save);
    EXPECT_EQ(f.ui.fileDialogs[0].request.filters[0].label, "Datové soubory {*.TXT}");
    EXPECT_EQ(f.ui.fileDialogs[0].request.filters[0].pattern, "*.TXT");
    EXPECT_EQ(f.ui.fileDialogs[0].request.defaultExtension, "TXT");
    EXPECT_TRUE(f.ui.fileDialogs[0].request.confirmOverwrite);
    EXPECT_TRUE(f.ui.messages.empty());

    LinkFixture tooLong;
    // A path longer than 255 characters is refused with a message, and nothing is created.
    tooLong.ui.chosenFiles = {dir + "/" + std::string(256, 'x')};
    EXPECT_EQ(ChooseDataFile(tooLong.ui), std::nullopt);
    EXPECT_EQ(tooLong.ui.MessageTexts(), std::vector<std::string>{"Cesta k souboru je delší než 255 znaků!"});
    EXPECT_EQ(FilesInDir(), 0u);

    LinkFixture g;
    // A target inside a missing folder fails before the port is ever opened.
    EXPECT_EQ(ReceiveData(Request(), g.env, dir + "/missing/DATA.TXT").status, ReceiveStatus::FileFailed);
    EXPECT_EQ(g.ui.MessageTexts(), std::vector<std::string>{"Otevření/vytvoření souboru selhalo!\n" + dir +
                                                            "/missing: soubor nebo složka neexistuje"});
    EXPECT_EQ(g.ui.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(g.port.opens, 0);

    std::ofstream(path) << "earlier data\r\n";
    LinkFixture h;
    // When the port cannot open, the existing target keeps its contents and no extra file appears.
    h.port.failOpen = true;
    EXPECT_EQ(ReceiveData(Request(), h.env, path).status, ReceiveStatus::PortFailed);
    EXPECT_EQ(ReadFile(path), "earlier data\r\n");
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_P(Receipt, UnusableTargetIsRefusedBeforeThePortOpens) {
    std::filesystem::create_directories(path);  // a folder where the file should go
    const std::string readOnly = dir + "/RO.TXT";
    std::ofstream(readOnly) << "earlier data\r\n";
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    const std::string fifo = dir + "/FIFO.TXT";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", dir + "/NULL.TXT");
    const std::string notRegular = "není to obyčejný soubor (roura, zařízení nebo soket)";
    // A folder, a FIFO, a device, a link to a device, a name too long for
    // the file system: none is replaced, nothing is created.
    std::vector<std::pair<std::string, std::string>> targets = {
        {path, "je to složka"},
        {fifo, notRegular},
        {"/dev/null", notRegular},
        {dir + "/NULL.TXT", notRegular},
        {dir + "/" + std::string(256, 'n'), "název nebo cesta je příliš dlouhá"},
        {dir + "/no-folder/DATA.TXT", "soubor nebo složka neexistuje"},
    };
    if (geteuid() != 0) targets.push_back({readOnly, "chybí oprávnění"});  // root may write any file
    // For every unusable target, the file check must fail before the port opens and before any
    // READ goes out.
    for (const auto& [target, reason] : targets) {
        LinkFixture g;
        FakeTerminal t;
        t.records = {TerminalRecord(0, "A")};
        t.Attach(g.port);
        const ReceiveResult r = ReceiveData(Request(), g.env, target);
        EXPECT_EQ(r.status, ReceiveStatus::FileFailed) << target;
        ASSERT_EQ(g.ui.messages.size(), 1u) << target;
        // rfind with position 0 matches only at the start, so this checks that the text begins
        // with the failure line.
        EXPECT_EQ(g.ui.messages[0].text.rfind("Otevření/vytvoření souboru selhalo!\n", 0), 0u);
        EXPECT_NE(g.ui.messages[0].text.find(": " + reason), std::string::npos) << g.ui.messages[0].text;
        EXPECT_EQ(g.port.opens, 0) << target;
        EXPECT_EQ(t.requests, 0) << target;
    }
    EXPECT_EQ(ReadFile(readOnly), "earlier data\r\n");
    EXPECT_EQ(FilesInDir(), 1u) << "no temporary file is left";
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST_P(Receipt, ALinkedTargetStaysALinkAndItsFileTakesTheRecords) {
    std::filesystem::create_directories(dir + "/real");
    std::ofstream(dir + "/real/DATA.TXT") << "earlier data\r\n";
    // A relative link: the records must go into the file it points to, and the link itself must
    // survive.
    std::filesystem::create_symlink("real/DATA.TXT", path);
    terminal.records = {TerminalRecord(0, "A")};
    f.ui.answers = {MessageAnswer::No};
    ASSERT_EQ(Run().status, ReceiveStatus::Received);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadFile(dir + "/real/DATA.TXT"), "A\r\n");
}

TEST_P(Receipt, RecordsThatCannotTakeTheChosenNameAreKeptBesideIt) {
    terminal.records = {TerminalRecord(0, "A")};
    // The chosen name is taken by a folder while the records come in.
    auto terminalSide = f.port.peer;
    f.port.peer = [&](FakePort& p, const std::string& bytes) {
        // On the first ACK a folder takes the chosen name, so the finished records cannot be
        // placed there.
        if (bytes == "ACK\r") std::filesystem::create_directories(path);
        terminalSide(p, bytes);
    };
    const ReceiveResult r = Run();
    EXPECT_EQ(r.status, ReceiveStatus::FileFailed);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "Otevření/vytvoření souboru selhalo!\n" + path +
                                         ": je to složka\nPřijatá data jsou uložena v " + r.path);
    // The records are kept in a file in the same folder, whose path comes back in r.path and is
    // named in the message.
    EXPECT_EQ(std::filesystem::path(r.path).parent_path(), std::filesystem::path(dir));
    EXPECT_EQ(ReadFile(r.path), "A\r\n");
}

// While it lives, files this process writes cannot grow past `bytes`, as on
// a full disk: a write that crosses the limit is cut short, the next fails.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        // SIGXFSZ is ignored so that crossing the limit fails the write instead of ending the
        // process. The destructor restores the limit first and the handler second.
        savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);
    }
    rlimit saved{};
    void (*savedHandler)(int) = SIG_DFL;
};

TEST_P(Receipt, FailedWriteLeavesExactlyTheAcknowledgedRecords) {
    std::ofstream(path) << "earlier data\r\n";
    terminal.records = {TerminalRecord(0, "A"), TerminalRecord(1, "B"), TerminalRecord(2, "CCCC")};
    f.ui.answers = {MessageAnswer::No};
    ReceiveResult r;
    {
        // "A\r\nB\r\n" is 6 bytes, so a limit of 7 lets the third record's write start and then
        // fail.
        FileSizeLimit limit(7);  // room for "A\r\nB\r\n" and one byte of the third record
        r = Run();
    }
    EXPECT_EQ(r.status, ReceiveStatus::FileFailed);
    EXPECT_EQ(r.records, 2);
    // The earlier data is gone, and the file holds exactly the two acknowledged records, without
    // the partial byte of the third.
    EXPECT_EQ(ReadFile(path), "A\r\nB\r\n");
    EXPECT_EQ(f.port.AllWritten(), "READ\rACK\rACK\r") << "the third record is not acknowledged";
    EXPECT_EQ(f.ui.MessageTexts(), (std::vector<std::string>{"Otevření/vytvoření souboru selhalo!\n" + path +
                                                                 ": soubor je příliš velký",
                                                             "Přerušeno: přijato 2 záznamů, uloženy v " + path +
                                                                 ".\nZobrazit přijatá data?"}));
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_P(Receipt, NewFileFollowsTheUmaskAndAReplacedFileKeepsItsMode) {
    struct Case {
        mode_t umask;
        mode_t existing;  // 0: no file yet
        mode_t expected;
    };
    // A new file gets 0666 minus the umask: 022 gives 0644, 077 gives 0600, 002 gives 0664. An
    // existing 0640 file keeps 0640 under umask 022.
    const Case cases[] = {{022, 0, 0644}, {077, 0, 0600}, {002, 0, 0664}, {022, 0640, 0640}};
    for (const Case& c : cases) {
        const std::string target = dir + "/M" + std::to_string(c.umask) + "-" + std::to_string(c.existing);
        if (c.existing) {
            std::ofstream(target) << "earlier data\r\n";
            chmod(target.c_str(), c.existing);
        }
        LinkFixture g;
        FakeTerminal t;
        t.records = {TerminalRecord(0, "A")};
        t.Attach(g.port);
        g.ui.answers = {MessageAnswer::No};
        const mode_t saved = umask(c.umask);
        const ReceiveResult r = ReceiveData(Request(), g.env, target);
        // The umask is restored right after the call so that it does not leak into the next case
        // or later tests.
        umask(saved);
        ASSERT_EQ(r.status, ReceiveStatus::Received) << target;
        struct stat st {};
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.expected) << target;
    }
}

TEST_P(Receipt, StopOrHangUpKeepsTheAcknowledgedRecords) {
    // Each case: what happens right after the second record's ACK goes out.
    const struct {
        const char* name;
        bool hangUp;
        ReceiveStatus status;
        std::vector<std::string> messages;
    } cases[] = {
        {"stop", false, ReceiveStatus::Stopped,
         {"Přerušeno: přijato 2 záznamů, uloženy v " + path + ".\nZobrazit přijatá data?"}},
        {"hang-up", true, ReceiveStatus::PortFailed,
         {"Spojení přerušeno: port /dev/ttyS0 se odpojil (zařízení bylo odebráno nebo vypnuto).",
          "Přerušeno: přijato 2 záznamů, uloženy v " + path + ".\nZobrazit přijatá data?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path) << "earlier data\r\n";
        LinkFixture g;
        FakeTerminal t;
        t.records = {TerminalRecord(0, "A"), TerminalRecord(1, "B\x8E"), TerminalRecord(2, "C")};
        t.Attach(g.port);
        std::atomic<bool> stop{false};
        g.env.stop = &stop;
        int acks = 0;
        // The terminal answers first, sending record 2, and only then is the stop flag or hang-up
        // set, so the receiver sees the stop with that record already pending.
        g.port.peer = [&](FakePort& p, const std::string& bytes) {
            t.Take(p, bytes);
            if (bytes != "ACK\r" || ++acks != 2) return;
            if (c.hangUp) g.port.hungUp = true;
            else stop = true;
        };
        g.ui.answers = {MessageAnswer::No};
        const ReceiveResult r = ReceiveData(Request(), g.env, path);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.records, 2);
        EXPECT_EQ(ReadFile(path), Stored("A\r\nB\x8E\r\n"));
        EXPECT_EQ(g.ui.MessageTexts(), c.messages);
        // Record 2 got no ACK or NAK; the receipt ends without answering it.
        EXPECT_EQ(g.port.AllWritten(), "READ\rACK\rACK\r") << "nothing follows";
        EXPECT_FALSE(g.port.open);
        EXPECT_EQ(FilesInDir(), 1u);
    }
}

TEST_P(Receipt, StopBeforeAnyRecordLeavesTheTargetUntouchedAndSaysNothing) {
    std::ofstream(path) << "earlier data\r\n";
    terminal.requestAnswers = {"", ""};  // the terminal is slow to answer
    std::atomic<bool> stop{false};
    f.env.stop = &stop;
    auto terminalSide = f.port.peer;
    // The stop is raised as soon as READ goes out, while the empty answer leaves the receiver
    // waiting.
    f.port.peer = [&](FakePort& p, const std::string& bytes) {
        terminalSide(p, bytes);
        stop = true;
    };
    const ReceiveResult r = Run();
    EXPECT_EQ(r.status, ReceiveStatus::Stopped);
    EXPECT_EQ(f.port.AllWritten(), "READ\r");
    // The stop must be noticed within one kStopCheckMs slice of the wait, before any answer could
    // end it.
    EXPECT_LE(f.clock.now, kStopCheckMs) << "seen within one slice of the wait";
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(ReadFile(path), "earlier data\r\n");
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_P(Receipt, EndlessRejectsOrRepeatsBreakOff) {
    // Each case: the record the terminal answers every write with, how long
    // it takes, and when the receipt must have given up.
    const struct {
        const char* name;
        std::string record;
        uint64_t delay;
        const char* answer;  // what the program writes back each time
        size_t answers;
        uint64_t lastMs;
    } cases[] = {
        {"bad checksum", std::string("\x00" "A\x01\x01\r", 5), 2, "NAK\r", 50, 1000},
        {"repeat of the record before", TerminalRecord(9, "old"), 400, "ACK\r", 76, 30400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkFixture g;
        // Every write, READ included, is answered with the same record; READ also gets its ACK
        // first.
        g.port.peer = [&](FakePort& p, const std::string& bytes) {
            if (bytes == "READ\r") p.Deliver("ACK\r", 1);
            p.Deliver(c.record, c.delay);
        };
        const ReceiveResult r = ReceiveData(Request(), g.env, path);
        EXPECT_EQ(r.status, ReceiveStatus::BrokenOff);
        EXPECT_EQ(r.records, 0);
        EXPECT_EQ(g.ui.MessageTexts(), std::vector<std::string>{"Čas pro spojení vypršel!"});
        std::string expected = "READ\r";
        for (size_t i = 0; i < c.answers; ++i) expected += c.answer;
        EXPECT_EQ(g.port.AllWritten(), expected);
        EXPECT_LE(g.clock.now, c.lastMs);
    }
}

INSTANTIATE_TEST_SUITE_P(BothEncodings, Receipt,
                         ::testing::Values(ReceivedEncoding::Windows1250, ReceivedEncoding::Utf8),
                         [](const ::testing::TestParamInfo<ReceivedEncoding>& info) {
                             // The names become the suffixes of the test names, and so also of the
                             // per-test folders.
                             return info.param == ReceivedEncoding::Utf8 ? "Utf8" : "Windows1250";
                         });

TEST(CheckRecord, SequenceLengthAndChecksumRules) {
    struct Case {
        const char* name;
        std::string record;
        int expected;
        RecordVerdict verdict;
    };
    std::string lowHighSwapped = TerminalRecord(0, "xy");
    std::swap(lowHighSwapped[3], lowHighSwapped[4]);
    // expected is the sequence number the receiver is waiting for. One below it, with 9 counting
    // as one below 0, is a repeat; any other value is rejected.
    const Case cases[] = {
        {"over", "OVER\r", 4, RecordVerdict::Over},
        {"good", TerminalRecord(3, "data"), 3, RecordVerdict::Accept},
        {"empty data", TerminalRecord(0, ""), 0, RecordVerdict::Accept},
        {"previous", TerminalRecord(2, "data"), 3, RecordVerdict::Repeat},
        {"nine before zero", TerminalRecord(9, "data"), 0, RecordVerdict::Repeat},
        {"other", TerminalRecord(5, "data"), 3, RecordVerdict::Reject},
        {"digit character", TerminalRecord('0', "data"), 0, RecordVerdict::Reject},
        {"high byte first", lowHighSwapped, 0, RecordVerdict::Reject},
        {"too short", std::string("\x00\x00\r", 3), 0, RecordVerdict::Reject},
        {"lone cr", "\r", 0, RecordVerdict::Reject},
        {"checksum 0x0D0D", TerminalRecord(0, std::string(13, '\xFF') + "\x1A"), 0, RecordVerdict::Accept},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckRecord(c.record, c.expected), c.verdict) << c.name;
    // RecordData drops the sequence byte, the checksum and the CR, leaving only the data.
    EXPECT_EQ(RecordData(TerminalRecord(3, "data")), "data");
}

TEST(CollectRecord, KeepsAtMost255BytesAndLeavesTheNextRecord) {
    LinkFixture f;
    f.port.Deliver(std::string(300, 'x') + "\r" + "next\r");
    ByteReader reader(f.port, f.clock);
    const std::optional<std::string> first = CollectRecord(reader, f.clock);
    ASSERT_TRUE(first);
    // Only the first 255 bytes are kept. The remaining 45 and their CR are dropped, so the next
    // call starts at "next".
    EXPECT_EQ(*first, std::string(255, 'x'));
    EXPECT_EQ(CollectRecord(reader, f.clock), std::optional<std::string>("next\r"));
    EXPECT_EQ(CollectRecord(reader, f.clock), std::nullopt);
    // The third call finds no bytes and gives up after one 500 wait, which is all the clock has
    // advanced.
    EXPECT_EQ(f.clock.now, 500u);

    // A record of exactly 255 bytes with its CR is whole and passes.
    LinkFixture g;
    // One sequence byte, 251 data bytes, two checksum bytes and CR make 255 bytes exactly.
    const std::string longest = TerminalRecord(0, std::string(251, 'd'));
    ASSERT_EQ(longest.size(), 255u);
    g.port.Deliver(longest);
    ByteReader other(g.port, g.clock);
    const std::optional<std::string> got = CollectRecord(other, g.clock);
    ASSERT_TRUE(got);
    EXPECT_EQ(CheckRecord(*got, 0), RecordVerdict::Accept);
}

}  // namespace
}  // namespace zemlix::testing
