/*
 * Opens and prepares the serial port for a download or a receipt, and words the messages for a
 * failed open or a hang-up. PrepareDownloadPort and PrepareReceivePort map the request's port name
 * to a device with PortDevice, open it, optionally run CradleSetup, then push env.line to the
 * port. CradleSetup finds the cradle's current speed with ProbeCradle, which sends a probe byte
 * and waits for its echo, then sends the speed-change sequence. env.line is shared state: each
 * step edits it and ApplyLineSettings sends the whole of it. Every wait goes through WaitForInput,
 * so a stop flag is seen within kStopCheckMs.
 */
#include "link/SerialLink.h"

#include <grp.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "base/MessageText.h"
#include "link/PortDiscovery.h"

namespace zemlix {

namespace {

// The order in which the cradle's speed is looked for.
constexpr uint32_t kProbeSpeeds[] = {9600, 115200, 57600, 38400, 19200};

// Eight data bits, no parity, one stop bit; speed, flow control and modem lines are left as they
// are.
void SetLineFormat(LineSettings& line) {
    line.dataBits = 8;
    line.parity = false;
    line.stopBits = 1;
}

bool SendByte(SerialPort& port, uint8_t byte) { return port.Write(&byte, 1); }

// A path that is a link (a COMn entry) with the device it leads to.
std::string DeviceShown(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr) return path + " (→ " + resolved + ")";
    // When realpath fails (a link whose target is gone), readlink still shows one step of the
    // link; it writes no terminator, so the string is built from its length n.
    const ssize_t n = readlink(path.c_str(), resolved, sizeof resolved - 1);
    return n > 0 ? path + " (→ " + std::string(resolved, static_cast<size_t>(n)) + ")" : path;
}

// The device's group, when the user could join it to reach the port: not
// root's group and not one this process is in already. Empty otherwise.
std::string GroupToJoin(const std::string& device) {
    struct stat st {};
    if (stat(device.c_str(), &st) != 0 || st.st_gid == 0 || st.st_gid == getegid()) return std::string();
    // The first getgroups call only counts the groups and the second fills them; a negative result
    // from either is clamped to zero, so a failure leaves the list empty and the group is still
    // offered.
    std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
    groups.resize(static_cast<size_t>(std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    if (std::find(groups.begin(), groups.end(), st.st_gid) != groups.end()) return std::string();
    group entry {};
    group* found = nullptr;
    // A group entry that does not fit this buffer makes getgrgid_r fail, and then no group is
    // named.
    std::vector<char> buffer(16384);
    if (getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return std::string();
    }
    return found->gr_name;
}

// A COM name outside 1..255 stands for no device; it is named as given. A
// port that is not there (an adapter unplugged or in another socket) is
// reported with the ports that are.
void ReportOpenFailure(LinkEnvironment& env, const LinkRequest& request, const std::string& device,
                       MessageIcon icon) {
    // An empty device means the name led to no device; it is treated as ENOENT, so the ports that
    // are present get listed too.
    const int error = device.empty() ? ENOENT : env.port.OpenError();
    std::string text = PortOpenFailureText(device.empty() ? request.port : device, error);
    if (error == ENOENT || error == ENXIO || error == ENODEV) text += "\n" + PresentPortsText(ListSerialPorts());
    env.ui.ShowMessageBox({MessageText(11000), text, MessageButtons::Ok, icon, 11301});
}

}  // namespace

// A null flag means no stop can be asked for.
bool StopRequested(const std::atomic<bool>* stop) { return stop && stop->load(); }

bool WaitForInput(SerialPort& port, uint32_t timeoutMs, const std::atomic<bool>* stop) {
    for (;;) {
        if (StopRequested(stop)) return false;
        // The wait is cut into slices so the stop flag is checked between them; a timeout of 0
        // still polls once with a zero slice, then timeoutMs is 0 and the wait ends.
        const uint32_t slice = std::min(timeoutMs, kStopCheckMs);
        if (port.WaitReadable(slice)) return true;
        timeoutMs -= slice;
        if (timeoutMs == 0 || port.HungUp()) return false;
    }
}

bool Interrupted(const LinkEnvironment& env) { return StopRequested(env.stop) || env.port.HungUp(); }

void ReportHangUp(const LinkRequest& request, PlatformServices& ui) {
    const std::string device = PortDevice(request.port, request.configDir);
    const std::string text = "Spojení přerušeno: port " + (device.empty() ? request.port : device) +
                             " se odpojil (zařízení bylo odebráno nebo vypnuto).";
    ui.ShowMessageBox({MessageText(11000), text, MessageButtons::Ok, MessageIcon::Warning});
}

// True when the failure is already explained, by a stop or by a hang-up that has just been
// reported; callers show their own message only on false.
bool ReportInterruption(const LinkRequest& request, LinkEnvironment& env) {
    if (StopRequested(env.stop)) return true;
    if (!env.port.HungUp()) return false;
    ReportHangUp(request, env.ui);
    return true;
}

// The errno value becomes a Czech reason after message 11301; a refused permission adds the
// device's group when joining it would help.
std::string PortOpenFailureText(const std::string& device, int error) {
    std::string reason;
    switch (error) {
        case ENOENT:
        case ENXIO:
        case ENODEV: reason = "zařízení neexistuje"; break;
        case EBUSY:
        case EWOULDBLOCK: reason = "port používá jiný program"; break;
        case ENOTTY: reason = "není to sériový port"; break;
        case EACCES:
        case EPERM: {
            reason = "chybí oprávnění k portu";
            const std::string group = GroupToJoin(device);
            if (!group.empty()) reason += " (uživatel musí být ve skupině " + group + ")";
            break;
        }
        default: reason = std::strerror(error); break;
    }
    return std::string(MessageText(11301)) + "\n" + DeviceShown(device) + ": " + reason;
}

bool OpenSerialPort(SerialPort& port, const std::string& device, size_t inQueue, size_t outQueue) {
    return port.Open(device, inQueue, outQueue);
}

bool ApplyLineSettings(SerialPort& port, const LineSettings& line) { return port.Apply(line); }

// Closing a port that is not open does nothing; discardInput drops unread input first.
void CloseSerialPort(SerialPort& port, bool discardInput) {
    if (!port.IsOpen()) return;
    if (discardInput) port.DiscardInput();
    port.Close();
}

bool WriteBytes(SerialPort& port, const std::string& bytes) {
    return port.Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// RTS is held low during the probe and raised again afterwards even when the settings could not be
// applied. True only when the first byte read is the probe itself.
bool ProbeCradle(LinkEnvironment& env, uint32_t speed) {
    env.line.speed = speed;
    env.line.rts = false;
    const bool applied = ApplyLineSettings(env.port, env.line);
    env.clock.SleepMs(kCradlePauseMs);
    bool echoed = false;
    if (applied) {
        // A byte left over from an earlier probe would pass for this one's echo.
        env.port.DiscardInput();
        SendByte(env.port, kCradleProbe);
        env.clock.SleepMs(kCradlePauseMs);
        // The first byte to arrive decides, whatever follows it.
        const uint64_t deadline = env.clock.NowMs() + kProbeEchoMs;
        for (;;) {
            uint8_t byte = 0;
            if (env.port.Read(&byte, 1) == 1) {
                echoed = byte == kCradleProbe;
                break;
            }
            const uint64_t now = env.clock.NowMs();
            // The echo wait ends at the deadline, or earlier on a stop, a hang-up or a slice that
            // times out.
            if (now >= deadline || !WaitForInput(env.port, static_cast<uint32_t>(deadline - now), env.stop)) break;
        }
    }
    env.line.rts = true;
    ApplyLineSettings(env.port, env.line);
    env.clock.SleepMs(kCradlePauseMs);
    return echoed;
}

bool CradleSetup(LinkEnvironment& env, int speedIndex) {
    // Without a valid speed index there is no speed code to send.
    const uint8_t code = CradleSpeedCode(speedIndex);
    if (code == 0) return false;

    LineSettings& line = env.line;
    line.speed = 38400;
    SetLineFormat(line);
    line.dtr = true;
    line.rts = true;
    if (!ApplyLineSettings(env.port, line)) return false;
    env.clock.SleepMs(kCradlePauseMs);

    uint32_t found = 0;
    // Speeds are tried in kProbeSpeeds order and the first that echoes wins; a stop or hang-up
    // between probes gives up.
    for (uint32_t speed : kProbeSpeeds) {
        if (Interrupted(env)) return false;
        if (ProbeCradle(env, speed)) {
            found = speed;
            break;
        }
    }
    if (found == 0) return false;

    line.speed = found;
    line.rts = false;
    if (!ApplyLineSettings(env.port, line)) return false;
    env.clock.SleepMs(kCradlePauseMs);
    if (!SendByte(env.port, kCradleSpeedChange)) return false;
    env.clock.SleepMs(kCradlePauseMs);
    // The code goes out at the old speed; the port follows after 'Q'.
    SetLineSpeed(line, speedIndex);
    if (!SendByte(env.port, code)) return false;
    env.clock.SleepMs(kCradlePauseMs);
    if (!SendByte(env.port, kCradleSpeedEnd)) return false;
    env.clock.SleepMs(kCradlePauseMs);
    line.rts = true;
    // Only here does the speed chosen by SetLineSpeed reach the port, together with RTS raised
    // again.
    if (!ApplyLineSettings(env.port, line)) return false;
    env.clock.SleepMs(kCradlePauseMs);

    // These fields stay in env.line, so whatever the caller applies next has no parity and no flow
    // control.
    line.parity = false;
    line.dataBits = 8;
    line.ctsFlow = false;
    line.xonXoff = false;
    return true;
}

bool PrepareDownloadPort(const LinkRequest& request, LinkEnvironment& env) {
    const std::string device = PortDevice(request.port, request.configDir);
    if (device.empty() || !OpenSerialPort(env.port, device, kDownloadInQueue, kDownloadOutQueue)) {
        ReportOpenFailure(env, request, device, MessageIcon::Warning);
        return false;
    }
    SetLineSpeed(env.line, request.speedIndex);
    SetLineFormat(env.line);
    if (request.cradle && !CradleSetup(env, request.speedIndex)) {
        // A stop, or a hang-up that has just been reported, shows nothing more; any other failure
        // shows 11306.
        if (!ReportInterruption(request, env)) ShowMessage(env.ui, 11306);
        CloseSerialPort(env.port, false);
        return false;
    }
    if (!ApplyLineSettings(env.port, env.line)) {
        ShowMessage(env.ui, 11308);
        CloseSerialPort(env.port, false);
        return false;
    }
    return true;
}

bool PrepareReceivePort(const LinkRequest& request, LinkEnvironment& env) {
    const std::string device = PortDevice(request.port, request.configDir);
    if (device.empty() || !OpenSerialPort(env.port, device, kReceiveInQueue, kReceiveOutQueue)) {
        ReportOpenFailure(env, request, device, MessageIcon::None);
        return false;
    }
    if (request.cradle && !CradleSetup(env, request.speedIndex)) {
        CloseSerialPort(env.port, false);
        if (!ReportInterruption(request, env)) ShowMessage(env.ui, 11302);
        return false;
    }
    // The speed and format are set again after CradleSetup, so the settings applied next are the
    // requested ones whether or not the cradle was set up.
    SetLineSpeed(env.line, request.speedIndex);
    SetLineFormat(env.line);
    if (!ApplyLineSettings(env.port, env.line)) {
        CloseSerialPort(env.port, false);
        return false;
    }
    return true;
}

}  // namespace zemlix
