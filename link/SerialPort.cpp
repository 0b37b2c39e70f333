#include "link/SerialPort.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

namespace zemlix {

namespace {

// The number of a name made of COM and digits only, capped at 256 so that
// a long one cannot overflow; -1 for any other name.
long ComNumber(const std::string& name) {
    if (name.size() < 4 || name.compare(0, 3, "COM") != 0) return -1;
    long n = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
        n = std::min(n * 10 + (name[i] - '0'), kLastComPort + 1L);
    }
    return n;
}

}  // namespace

std::string PortDevice(const std::string& portName, const std::string& configDir) {
    const long n = ComNumber(portName);
    if (n < 0) return portName;
    if (n < 1 || n > kLastComPort) return std::string();
    if (!configDir.empty()) {
        const std::string entry = configDir + "/" + portName;
        struct stat st {};
        if (stat(entry.c_str(), &st) == 0) return entry;
    }
    return "/dev/ttyS" + std::to_string(n - 1);
}

std::string ComPortName(int comPort) { return "COM" + std::to_string(comPort); }

}  // namespace zemlix
