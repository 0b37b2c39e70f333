/*
 * Tests the serial link set-up against a scripted fake port and a fake cradle. CradleSetup probes
 * a cradle at five speeds in a fixed order, then sends a three-byte speed change.
 * PrepareDownloadPort and PrepareReceivePort open the port, size its queues and report failures
 * through the fixture's UI. Each test builds a fresh LinkFixture, whose port records every write
 * with the line state it went out under and whose clock lets the pauses be checked exactly.
 * PortDevice and PortOpenFailureText are checked for how COM names become device paths and how an
 * open error becomes the text shown.
 */
#include "link/SerialLink.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "link/LinkFixture.h"

namespace zemlix::testing {
namespace {

// A cradle listening at `speed`: echoes a probe sent at its speed and
// follows a speed change (0x07, code, 'Q') sent at its speed.
struct FakeCradle {
    // The default answer is a single 0x0F, the same byte a probe sends, so an unchanged cradle
    // answers each probe it hears with an exact echo.
    explicit FakeCradle(uint32_t at, std::string answer = "\x0F") : speed(at), echo(std::move(answer)) {}
    uint32_t speed;
    std::string echo;
    // stage 0 waits for a probe or for the 0x07 that opens a speed change, stage 1 takes the speed
    // code, and stage 2 waits for the closing 'Q'; pending holds the new speed until that 'Q'
    // arrives.
    int stage = 0;
    uint32_t pending = 0;
    // Records the port speed at every 0x0F written, heard or not, so a test can check the whole
    // probe order.
    std::vector<uint32_t> probedAt;

    void Attach(FakePort& port) {
        // Feeds every byte the code under test writes through Take one at a time, so a multi-byte
        // write passes through the same state machine.
        port.peer = [this](FakePort& p, const std::string& bytes) {
            for (char c : bytes) Take(p, static_cast<uint8_t>(c));
        };
    }
    void Take(FakePort& p, uint8_t byte) {
        // A byte sent at any speed other than the cradle's is not heard: it still counts as a
        // probe below but leaves the state unchanged.
        const bool heard = p.current.speed == speed;
        if (byte == 0x0F) probedAt.push_back(p.current.speed);
        if (!heard) return;
        if (stage == 0 && byte == 0x0F) p.Deliver(echo, 2);
        else if (stage == 0 && byte == 0x07) stage = 1;
        else if (stage == 1) pending = SpeedOfIndex('6' - byte), stage = 2;
        else if (stage == 2 && byte == 'Q') speed = pending, stage = 0;
    }
};

TEST(CradleSetup, ProbesInOrderAndStopsAtTheFirstEcho) {
    // The probe order CradleSetup must follow; a cradle at order[found] should see exactly the
    // first found + 1 probes.
    const std::vector<uint32_t> order = {9600, 115200, 57600, 38400, 19200};
    // For found = 2 the cradle listens at 57600 and answers the third probe, and the clock ends at
    // 100 + 800 + 300 + 500 = 1700.
    for (size_t found = 0; found < order.size(); ++found) {
        LinkFixture f;
        FakeCradle cradle{order[found]};
        cradle.Attach(f.port);
        // Index 1 asks for SpeedOfIndex(1), which the checks below pin to 57600 for both the
        // cradle and the port.
        ASSERT_TRUE(CradleSetup(f.env, 1)) << order[found];
        EXPECT_EQ(cradle.probedAt, std::vector<uint32_t>(order.begin(), order.begin() + found + 1));
        EXPECT_EQ(cradle.speed, 57600u);
        EXPECT_EQ(f.port.current.speed, 57600u);
        EXPECT_TRUE(f.line.dtr);
        EXPECT_TRUE(f.line.rts);
        // 400 ms a silent probe, 300 ms the answered one, plus the set-up's pauses.
        EXPECT_EQ(f.clock.now, 100u + 400u * found + 300u + 500u) << order[found];
    }
}

TEST(CradleSetup, SendsTheSpeedCodeOfEachIndexAtTheSpeedFound) {
    // Speed codes for indexes 0 to 4, '6' down to '2', the inverse of FakeCradle's '6' - byte.
    const uint8_t codes[] = {0x36, 0x35, 0x34, 0x33, 0x32};
    for (int index = 0; index < 5; ++index) {
        LinkFixture f;
        // 19200 is last in the probe order, so all five probes go out before the echo, and the
        // bytes written are five 0x0F followed by the change.
        FakeCradle cradle{19200};
        cradle.Attach(f.port);
        ASSERT_TRUE(CradleSetup(f.env, index));
        const std::string all = f.port.AllWritten();
        EXPECT_EQ(all, std::string(5, '\x0F') + "\x07" + std::string(1, static_cast<char>(codes[index])) + "Q");
        // The three change bytes all go out at the old speed, RTS off.
        for (size_t i = f.port.writes.size() - 3; i < f.port.writes.size(); ++i) {
            EXPECT_EQ(f.port.writes[i].line.speed, 19200u);
            EXPECT_FALSE(f.port.writes[i].line.rts);
        }
        // After the change the port runs at the requested speed with RTS back on.
        EXPECT_EQ(f.port.current.speed, SpeedOfIndex(index));
        EXPECT_TRUE(f.port.current.rts);
    }
}

TEST(CradleSetup, ProbeFailsWhenTheFirstByteIsNotTheEcho) {
    LinkFixture f;
    // The answer starts with 0x00, so the first byte read after the probe is not the echo, even
    // though a 0x0F follows it.
    FakeCradle cradle{9600, std::string("\x00\x0F", 2)};
    cradle.Attach(f.port);
    EXPECT_FALSE(ProbeCradle(f.env, 9600));

    // The 0x0F left behind by that answer must not pass for the next probe's echo.
    LinkFixture stale;
    FakeCradle wrong{9600, std::string("\x00\x0F", 2)};
    wrong.Attach(stale.port);
    EXPECT_FALSE(CradleSetup(stale.env, 0));
    // All five speeds are tried: the probe at 9600 fails on the 0x00, and the stray 0x0F is not
    // taken as the echo of any later probe.
    EXPECT_EQ(wrong.probedAt, (std::vector<uint32_t>{9600, 115200, 57600, 38400, 19200}));

    LinkFixture late;
    // The peer answers every write with an echo whose Deliver argument is 201 rather than the
    // cradle's 2, past the window the message below names.
    late.port.peer = [](FakePort& p, const std::string&) { p.Deliver("\x0F", 201); };
    EXPECT_FALSE(ProbeCradle(late.env, 9600)) << "an echo later than 100 ms after the pause";
}

TEST(CradleSetup, SilentCradleFailsAfterFiveProbes) {
    LinkFixture f;
    // With no peer nothing is ever read, so each of the five probes runs into its timeout.
    EXPECT_FALSE(CradleSetup(f.env, 0));
    EXPECT_EQ(f.port.AllWritten(), std::string(5, '\x0F'));
    // 100 plus five silent probes of 400 each gives 2100: the sum used in
    // ProbesInOrderAndStopsAtTheFirstEcho, without an answered probe or the set-up pauses.
    EXPECT_EQ(f.clock.now, 2100u);
}

// A port that is not there is reported with the ports that are; which
// ones depends on the machine, so the list is cut off and only looked for.
std::string WithoutPresentPorts(const std::string& text) {
    // Cuts at the first of the two endings found, either the list of attached ports or the notice
    // that none is attached; text with neither comes back whole.
    for (const char* line : {"\nPřipojené porty: ", "\nNení připojen žádný sériový port."}) {
        const size_t at = text.find(line);
        if (at != std::string::npos) return text.substr(0, at) + "\n(PORTS)";
    }
    return text;
}

TEST(PreparePort, DownloadAndReceiveReportTheirFailuresDifferently) {
    struct Case {
        const char* name;
        // failOpen and failApply make the fake port fail at open or when settings are applied.
        // cradle asks for the cradle set-up, which fails here because no cradle answers. receive
        // picks PrepareReceivePort.
        bool failOpen, failApply, cradle, receive;
        std::string text;
        MessageIcon icon;  // unused when text is empty
        // 0 when the open itself failed, 1 when an opened port had to be closed again.
        int closes;
    };
    // The same failure reads differently by direction: a receive open failure has no icon, a
    // receive cradle failure has its own text, and a receive line failure shows no message at all.
    const Case cases[] = {
        {"download open", true, false, false, false, "Nelze otevřít COM port! \n/dev/ttyS0: zařízení neexistuje\n(PORTS)",
         MessageIcon::Warning, 0},
        {"receive open", true, false, false, true, "Nelze otevřít COM port! \n/dev/ttyS0: zařízení neexistuje\n(PORTS)",
         MessageIcon::None, 0},
        {"download cradle", false, false, true, false, "Chyba při nastavení IR zařízení!", MessageIcon::Warning, 1},
        {"receive cradle", false, false, true, true, "Nelze použít IR zařízení!", MessageIcon::Warning, 1},
        {"download line", false, true, false, false, "Chyba při nastavení komunikace!     ", MessageIcon::Warning, 1},
        {"receive line", false, true, false, true, "", MessageIcon::None, 1},
    };
    for (const Case& c : cases) {
        LinkFixture f;
        f.port.failOpen = c.failOpen;
        f.port.failApply = c.failApply;
        // COM1 with no config directory maps to /dev/ttyS0, the device named in the open-failure
        // texts.
        LinkRequest request{"COM1", "", 0, c.cradle};
        const bool ok = c.receive ? PrepareReceivePort(request, f.env) : PrepareDownloadPort(request, f.env);
        EXPECT_FALSE(ok) << c.name;
        // Whichever step failed, the port is left closed.
        EXPECT_FALSE(f.port.open) << c.name;
        EXPECT_EQ(f.port.closes, c.closes) << c.name;
        if (c.text.empty()) {
            EXPECT_TRUE(f.ui.messages.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.name;
        EXPECT_EQ(f.ui.messages[0].caption, "Chyba") << c.name;
        EXPECT_EQ(WithoutPresentPorts(f.ui.messages[0].text), c.text) << c.name;
        EXPECT_EQ(f.ui.messages[0].buttons, MessageButtons::Ok) << c.name;
        EXPECT_EQ(f.ui.messages[0].icon, c.icon) << c.name;
    }
}

TEST(PortOpenFailureText, NamesTheDeviceBehindAnEntryAndTheGroupOnlyWhenJoinable) {
    // The directory is removed first so that leftovers from an earlier run cannot make
    // create_symlink fail.
    const std::string dir = std::string(ZEMLIX_BINARY_DIR) + "/port-failure-text";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // COM3 is a symlink, so the failure text shows both the entry and the device behind it,
    // written as "(→ /dev/null)".
    std::filesystem::create_symlink("/dev/null", dir + "/COM3");
    std::ofstream(dir + "/rootgroup") << "";
    std::ofstream(dir + "/othergroup") << "";
    // A group this process is not in; without root the file keeps ours.
    const bool canChown = chown((dir + "/othergroup").c_str(), -1, 4323) == 0;
    const struct {
        std::string device;
        int error;
        std::string second;
    } cases[] = {
        {"/dev/ttyUSB0", ENOENT, "/dev/ttyUSB0: zařízení neexistuje"},
        {"/dev/ttyS1", EBUSY, "/dev/ttyS1: port používá jiný program"},
        {"/tmp/x", ENOTTY, "/tmp/x: není to sériový port"},
        {PortDevice("COM3", dir + "/"), EBUSY, dir + "/COM3 (→ /dev/null): port používá jiný program"},
        {dir + "/rootgroup", EACCES, dir + "/rootgroup: chybí oprávnění k portu"},
    };
    // ENOENT, EBUSY, ENOTTY and EACCES each get their own second line after the fixed first line,
    // and the file created here gets no group hint.
    for (const auto& c : cases) {
        EXPECT_EQ(PortOpenFailureText(c.device, c.error), std::string("Nelze otevřít COM port! \n") + c.second);
    }
    // Runs only where the chown worked and the process's effective group is not that gid, so the
    // file really belongs to a foreign group.
    if (canChown && getegid() != 4323) {
        // A group without a name in the group file cannot be joined either.
        EXPECT_EQ(PortOpenFailureText(dir + "/othergroup", EACCES),
                  "Nelze otevřít COM port! \n" + dir + "/othergroup: chybí oprávnění k portu");
        const group* dialout = getgrnam("dialout");
        // Only a named group such as dialout, which the file can be moved to, brings the hint to
        // join it; this check is skipped where dialout is missing or the chown fails.
        if (dialout != nullptr && chown((dir + "/othergroup").c_str(), -1, dialout->gr_gid) == 0) {
            EXPECT_EQ(PortOpenFailureText(dir + "/othergroup", EACCES),
                      "Nelze otevřít COM port! \n" + dir +
                          "/othergroup: chybí oprávnění k portu (uživatel musí být ve skupině dialout)");
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(CradleSetup, AFailedWriteFailsTheSetUp) {
    LinkFixture f;
    // The cradle echoes its probe at 9600 bps, then the port refuses to write.
    f.port.peer = [](FakePort& p, const std::string& bytes) {
        // Answers only the lone probe byte, so the first probe, at 9600, succeeds at once.
        if (bytes == "\x0F") p.Deliver("\x0F", 1);
    };
    // Refuses only the 0x07 that opens the speed change; the refused write is not recorded, which
    // is why AllWritten holds just the probe.
    f.port.failWrite = [](const std::string& bytes) { return bytes == "\x07"; };
    EXPECT_FALSE(CradleSetup(f.env, 0));
    EXPECT_EQ(f.port.AllWritten(), "\x0F") << "nothing follows the refused speed change";
}

TEST(PreparePort, QueueSizesAndIrdaSendsNothingToACradle) {
    LinkFixture f;
    // Index 3 without a cradle: the port opens at 19200 with 8 data bits and 1 stop bit, DTR and
    // RTS low, and nothing is written.
    ASSERT_TRUE(PrepareDownloadPort({"COM1", "", 3, false}, f.env));
    // A download gets an output queue of 1200, against 256 for a receive.
    EXPECT_EQ(f.port.inQueue, 256u);
    EXPECT_EQ(f.port.outQueue, 1200u);
    EXPECT_TRUE(f.port.writes.empty());
    EXPECT_EQ(f.port.current.speed, 19200u);
    EXPECT_EQ(f.port.current.dataBits, 8);
    EXPECT_EQ(f.port.current.stopBits, 1);
    EXPECT_FALSE(f.port.current.dtr) << "no cradle set-up has run yet";
    EXPECT_FALSE(f.port.current.rts);
    // Closing with true counts one discard on the fake port.
    CloseSerialPort(f.port, true);
    EXPECT_EQ(f.port.discards, 1);

    LinkFixture r;
    ASSERT_TRUE(PrepareReceivePort({"COM1", "", 0, false}, r.env));
    EXPECT_EQ(r.port.inQueue, 256u);
    EXPECT_EQ(r.port.outQueue, 256u);
}

TEST(PreparePort, WhatACradleSetUpLeavesStaysForALaterIrdaTransfer) {
    LinkFixture f;
    FakeCradle cradle{38400};
    cradle.Attach(f.port);
    // Index 0 with a cradle at 38400 runs the whole cradle set-up, which leaves DTR and RTS
    // raised.
    ASSERT_TRUE(PrepareDownloadPort({"COM1", "", 0, true}, f.env));
    CloseSerialPort(f.port, true);
    // With the peer removed and the writes cleared, any byte the second prepare sent would show up
    // and go unanswered.
    f.port.peer = nullptr;
    f.port.writes.clear();
    // Without the cradle flag, index 4 only sets the speed to 9600; DTR and RTS keep the state the
    // earlier set-up left on the same fake port.
    ASSERT_TRUE(PrepareDownloadPort({"COM1", "", 4, false}, f.env));
    EXPECT_TRUE(f.port.writes.empty());
    EXPECT_EQ(f.port.current.speed, 9600u);
    EXPECT_TRUE(f.port.current.dtr);
    EXPECT_TRUE(f.port.current.rts);
}

TEST(PortDevice, ComNamesMapToAConfigEntryOrTtyS) {
    const std::string dir = std::string(ZEMLIX_BINARY_DIR) + "/portdevice-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/COM3") << "";
    // A COMn name maps to /dev/ttyS(n-1) unless the directory holds an entry of that name, as it
    // does for COM3; names not of the COMn form come back unchanged.
    EXPECT_EQ(PortDevice("COM12", dir), "/dev/ttyS11");
    // ComPortName(12) yields a name that PortDevice maps the same way as "COM12".
    EXPECT_EQ(PortDevice(ComPortName(12), ""), "/dev/ttyS11");
    EXPECT_EQ(PortDevice("COM3", dir), dir + "/COM3");
    EXPECT_EQ(PortDevice("/dev/ttyUSB0", dir), "/dev/ttyUSB0");
    EXPECT_EQ(PortDevice("COMX", dir), "COMX");
    // 255 is the highest number accepted.
    EXPECT_EQ(PortDevice("COM255", ""), "/dev/ttyS254");
}

TEST(PortDevice, ComNumberOutsideTheRangeIsRefusedBeforeAnythingOpens) {
    const std::string dir = std::string(ZEMLIX_BINARY_DIR) + "/portdevice-range-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/COM0") << "";
    // Zero, zero with a leading zero, numbers above 255 and a number too long for any integer are
    // all refused, even COM0, whose entry exists in the directory.
    for (const char* name : {"COM0", "COM00", "COM256", "COM300", "COM99999999999999999999"}) {
        EXPECT_EQ(PortDevice(name, dir), "") << name;
        for (bool receive : {false, true}) {
            LinkFixture f;
            const LinkRequest request{name, dir, 0, false};
            EXPECT_FALSE(receive ? PrepareReceivePort(request, f.env) : PrepareDownloadPort(request, f.env));
            // The refusal comes before any open is tried, yet both directions report it like a
            // missing device, with the port list.
            EXPECT_EQ(f.port.opens, 0) << name;
            ASSERT_EQ(f.ui.messages.size(), 1u);
            EXPECT_EQ(WithoutPresentPorts(f.ui.messages[0].text),
                      std::string("Nelze otevřít COM port! \n") + name + ": zařízení neexistuje\n(PORTS)");
        }
    }
}

}  // namespace
}  // namespace zemlix::testing
