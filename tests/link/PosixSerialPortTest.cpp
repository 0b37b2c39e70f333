/*
 * Exercises PosixSerialPort against a pseudo-terminal pair. The port opens the slave path, and
 * each test reads, writes and inspects line settings through the master descriptor. The tests
 * check the raw settings Apply leaves, that every byte value passes both ways, exclusive opening
 * and the errno each refused Open reports, that Close restores the settings found at Open, and
 * that a vanished master ends a wait at once.
 */
#include "link/PosixSerialPort.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace zemlix {
namespace {

// A pseudo-terminal pair; the master plays the device at the other end.
struct Pty {
    int master = -1;
    std::string slave;
    Pty() {
        // The master is non-blocking, so a read on it returns -1 instead of waiting; the
        // byte-collecting loop below depends on that.
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        grantpt(master);
        unlockpt(master);
        // grantpt and unlockpt must come before the slave path is opened, or opening the slave
        // fails.
        slave = ptsname(master);
    }
    ~Pty() {
        if (master >= 0) close(master);
    }
};

TEST(PosixSerialPort, RawLineAtTheSpeedAndEveryByteValuePasses) {
    Pty pty;
    PosixSerialPort port;
    ASSERT_TRUE(port.Open(pty.slave, 256, 1200));
    LineSettings line;
    line.speed = 57600;
    line.dataBits = 8;
    line.stopBits = 1;
    line.dtr = line.rts = true;  // refused by a pty, which is not an error
    ASSERT_TRUE(port.Apply(line));
    termios tio{};
    // Settings that Apply made on the slave are read back through the master descriptor.
    ASSERT_EQ(tcgetattr(pty.master, &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), B57600);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_TRUE(tio.c_cflag & CLOCAL);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL), 0u);

    std::string all;
    // All 256 values, including 0x00, CR and the flow-control characters, are sent; any of ICRNL,
    // IXON or IXOFF left on would alter or swallow some of them.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    ASSERT_TRUE(port.Write(reinterpret_cast<const uint8_t*>(all.data()), all.size()));
    std::string got(256, '\0');
    size_t n = 0;
    // A read that finds nothing yet returns -1 on the non-blocking master; only positive counts
    // advance n, so the loop spins until all 256 bytes have come.
    while (n < 256) {
        const ssize_t r = read(pty.master, &got[n], 256 - n);
        if (r > 0) n += static_cast<size_t>(r);
    }
    EXPECT_EQ(got, all);
    ASSERT_EQ(write(pty.master, all.data(), all.size()), 256);
    // The buffer is larger than 256, so Read is always offered more room than remains; the loop
    // ends at 256 bytes or when a one-second wait finds nothing.
    uint8_t back[300];
    size_t m = 0;
    while (m < 256 && port.WaitReadable(1000)) m += port.Read(back + m, sizeof back - m);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back), m), all);

    LineSettings bad = line;
    // 1234 is no termios speed constant, so Apply must refuse it.
    bad.speed = 1234;
    EXPECT_FALSE(port.Apply(bad));
}

TEST(PosixSerialPort, ExclusiveWhileOpenReopenableAfterCloseAndEachFailureGivesItsReason) {
    Pty pty;
    PosixSerialPort first, second;
    ASSERT_TRUE(first.Open(pty.slave, 256, 256));
    // While first holds the device, a second opener is refused with EBUSY.
    EXPECT_FALSE(second.Open(pty.slave, 256, 256));
    EXPECT_EQ(second.OpenError(), EBUSY);
    first.Close();
    EXPECT_TRUE(second.Open(pty.slave, 256, 256));
    // The same object is reused after Close to collect ENOENT for a missing path.
    EXPECT_FALSE(first.Open("/nonexistent/tty", 256, 256));
    EXPECT_EQ(first.OpenError(), ENOENT);
    const std::string file = std::string(ZEMLIX_BINARY_DIR) + "/not-a-tty";
    // A regular file opens, but it is not a terminal, so Open must fail with ENOTTY.
    close(open(file.c_str(), O_CREAT | O_WRONLY, 0600));
    EXPECT_FALSE(first.Open(file, 256, 256));
    EXPECT_EQ(first.OpenError(), ENOTTY);
    unlink(file.c_str());
}

// Whether the device is in exclusive mode, seen through a descriptor of
// the test's own.
bool Exclusive(int fd) {
    // on starts at -1, so a failed ioctl and a cleared mode both read as not exclusive.
    int on = -1;
    return ioctl(fd, TIOCGEXCL, &on) == 0 && on != 0;
}

TEST(PosixSerialPort, ARefusedOpenerLeavesTheExclusiveModeItDidNotSet) {
    Pty pty;
    // The observer is opened before the port sets exclusive mode; otherwise it would itself be
    // refused.
    const int observer = open(pty.slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(observer, 0);
    PosixSerialPort first, second;
    ASSERT_TRUE(first.Open(pty.slave, 256, 256));
    EXPECT_TRUE(Exclusive(observer));
    // Run as root the second gets past the exclusive mode and is refused
    // by the lock; either way the first one's mode stays.
    EXPECT_FALSE(second.Open(pty.slave, 256, 256));
    EXPECT_EQ(second.OpenError(), EBUSY);
    EXPECT_TRUE(Exclusive(observer));
    first.Close();
    // Close clears only the exclusive mode its own Open set.
    EXPECT_FALSE(Exclusive(observer));

    // Another program's exclusive mode: refused, and left on.
    ASSERT_EQ(ioctl(observer, TIOCEXCL), 0);
    EXPECT_FALSE(first.Open(pty.slave, 256, 256));
    EXPECT_EQ(first.OpenError(), EBUSY);
    EXPECT_TRUE(Exclusive(observer));
    close(observer);
}

TEST(PosixSerialPort, CloseRestoresTheLineSettingsItFound) {
    Pty pty;
    termios before{};
    // The settings are taken before the port opens, so they are the ones Close must bring back.
    ASSERT_EQ(tcgetattr(pty.master, &before), 0);
    PosixSerialPort port;
    ASSERT_TRUE(port.Open(pty.slave, 256, 256));
    LineSettings line;
    line.speed = 9600;
    ASSERT_TRUE(port.Apply(line));
    port.Close();
    termios after{};
    ASSERT_EQ(tcgetattr(pty.master, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
}

TEST(PosixSerialPort, HungUpDeviceEndsTheWaitAtOnce) {
    Pty pty;
    PosixSerialPort port;
    ASSERT_TRUE(port.Open(pty.slave, 256, 256));
    // Closing the master hangs up the slave. Setting master to -1 keeps the destructor from
    // closing it a second time.
    close(pty.master);
    pty.master = -1;
    uint8_t byte;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.Read(&byte, 1), 0u);
    EXPECT_FALSE(port.WaitReadable(5000));
    EXPECT_TRUE(port.HungUp());
    // WaitReadable was given 5000 ms, so finishing under 1000 ms shows the hang-up ended the wait
    // early.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
}

}  // namespace
}  // namespace zemlix
