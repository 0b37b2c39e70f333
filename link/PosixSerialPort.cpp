#include "link/PosixSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "base/Clock.h"

namespace zemlix {

namespace {

bool SpeedConstant(uint32_t bps, speed_t& constant) {
    switch (bps) {
        case 9600: constant = B9600; return true;
        case 19200: constant = B19200; return true;
        case 38400: constant = B38400; return true;
        case 57600: constant = B57600; return true;
        case 115200: constant = B115200; return true;
        default: return false;
    }
}

// DTR and RTS: a device without modem lines (a pseudo-terminal) refuses the
// request, which is not an error for the link.
bool SetModemLine(int fd, int line, bool on) {
    if (ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0) return true;
    return errno == ENOTTY || errno == EINVAL;
}

}  // namespace

PosixSerialPort::~PosixSerialPort() { Close(); }

// Linux has no settable driver queues; the sizes only matter on platforms
// that have them.
bool PosixSerialPort::Open(const std::string& device, size_t, size_t) {
    Close();
    const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // TIOCEXCL keeps other openers out (except privileged ones); the lock
    // also keeps out another copy of this program running as root.
    if (!isatty(fd) || ioctl(fd, TIOCEXCL) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    fd_ = fd;
    broken_ = false;
    return true;
}

bool PosixSerialPort::Apply(const LineSettings& line) {
    if (fd_ < 0) return false;
    speed_t speed;
    if (!SpeedConstant(line.speed, speed)) return false;
    termios tio{};
    if (tcgetattr(fd_, &tio) != 0) return false;
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= line.dataBits == 7 ? CS7 : CS8;
    if (line.parity) tio.c_cflag |= PARENB;
    if (line.stopBits == 2) tio.c_cflag |= CSTOPB;
    if (line.ctsFlow) tio.c_cflag |= CRTSCTS;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (line.xonXoff) tio.c_iflag |= IXON;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0) return false;
    if (tcsetattr(fd_, TCSANOW, &tio) != 0) return false;
    return SetModemLine(fd_, TIOCM_DTR, line.dtr) && SetModemLine(fd_, TIOCM_RTS, line.rts);
}

bool PosixSerialPort::Write(const uint8_t* bytes, size_t count) {
    if (fd_ < 0) return false;
    const uint64_t deadline = MonotonicMs() + 5 * count + 50;
    size_t done = 0;
    while (done < count) {
        const ssize_t n = write(fd_, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        const uint64_t now = MonotonicMs();
        if (now >= deadline) return false;
        pollfd p{fd_, POLLOUT, 0};
        if (poll(&p, 1, static_cast<int>(deadline - now)) < 0 && errno != EINTR) return false;
    }
    return true;
}

size_t PosixSerialPort::Read(uint8_t* bytes, size_t max) {
    if (fd_ < 0 || max == 0) return 0;
    const ssize_t n = read(fd_, bytes, max);
    if (n < 0 && errno != EAGAIN && errno != EINTR) broken_ = true;
    return n > 0 ? static_cast<size_t>(n) : 0;
}

bool PosixSerialPort::WaitReadable(uint32_t timeoutMs) {
    const uint64_t deadline = MonotonicMs() + timeoutMs;
    while (!broken_) {
        const uint64_t now = MonotonicMs();
        const int left = now >= deadline ? 0 : static_cast<int>(deadline - now);
        pollfd p{fd_, POLLIN, 0};
        const int r = poll(&p, 1, left);
        if (r < 0 && errno == EINTR) continue;
        if (r == 0) return false;
        if (r < 0) break;
        // After a hang-up poll reports the device readable for good; only
        // bytes still queued count then.
        if (!(p.revents & (POLLHUP | POLLERR | POLLNVAL))) return (p.revents & POLLIN) != 0;
        int queued = 0;
        if (ioctl(fd_, FIONREAD, &queued) == 0 && queued > 0) return true;
        break;
    }
    // Hung up or failed: nothing can arrive, but the caller's limit still
    // holds, so wait it out rather than return at once and let the caller
    // spin until its deadline.
    for (uint64_t now = MonotonicMs(); now < deadline; now = MonotonicMs()) {
        const uint64_t left = deadline - now;
        timespec ts{static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000L};
        nanosleep(&ts, nullptr);
    }
    return false;
}

void PosixSerialPort::DiscardInput() {
    if (fd_ >= 0) tcflush(fd_, TCIFLUSH);
}

void PosixSerialPort::Close() {
    if (fd_ < 0) return;
    // Exclusive mode outlives this descriptor while another one is open on
    // the device, so it is lifted before closing.
    ioctl(fd_, TIOCNXCL);
    close(fd_);
    fd_ = -1;
}

}  // namespace zemlix
