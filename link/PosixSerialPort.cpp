#include "link/PosixSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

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
    if (fd < 0) {
        openError_ = errno;
        return false;
    }
    // The flock keeps out another copy of this program, root included;
    // TIOCEXCL keeps out every other unprivileged opener. A port already in
    // exclusive mode belongs to another program that a privileged opener got
    // past: it is refused, and its mode is left alone.
    openError_ = 0;
    exclusiveSet_ = false;
    int exclusive = 0;
    if (!isatty(fd)) {
        openError_ = ENOTTY;
    } else if (ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
        openError_ = EBUSY;
    } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        openError_ = errno == EWOULDBLOCK ? EBUSY : errno;
    } else if (ioctl(fd, TIOCEXCL) != 0) {
        openError_ = EBUSY;
    } else {
        exclusiveSet_ = true;
        if (tcgetattr(fd, &saved_) != 0) openError_ = errno;
    }
    if (openError_ != 0) {
        if (exclusiveSet_) ioctl(fd, TIOCNXCL);
        exclusiveSet_ = false;
        close(fd);
        return false;
    }
    // DTR and RTS as found, given back by Close; a pty has no modem lines.
    modemSaved_ = ioctl(fd, TIOCMGET, &savedModem_) == 0;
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
    if (fd_ < 0) return false;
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
    broken_ = true;
    return false;
}

void PosixSerialPort::DiscardInput() {
    if (fd_ >= 0) tcflush(fd_, TCIFLUSH);
}

void PosixSerialPort::Close() {
    if (fd_ < 0) return;
    // The next user of the device finds it as it was, after a hang-up too
    // (where the calls may fail, which changes nothing).
    if (modemSaved_) {
        SetModemLine(fd_, TIOCM_DTR, (savedModem_ & TIOCM_DTR) != 0);
        SetModemLine(fd_, TIOCM_RTS, (savedModem_ & TIOCM_RTS) != 0);
    }
    tcsetattr(fd_, TCSANOW, &saved_);
    // Exclusive mode outlives this descriptor while another one is open on
    // the device; only the mode this port set is lifted.
    if (exclusiveSet_) ioctl(fd_, TIOCNXCL);
    exclusiveSet_ = false;
    close(fd_);
    fd_ = -1;
}

}  // namespace zemlix
