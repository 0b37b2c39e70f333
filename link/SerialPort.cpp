#include "link/SerialPort.h"

#include <sys/stat.h>

#include <string_view>

#include "base/DecimalNumber.h"

namespace zemlix {

namespace {

// The number of a name made of COM and digits only, capped at 256 so that
// a long one cannot overflow; -1 for any other name.
long ComNumber(const std::string& name) {
    if (name.compare(0, 3, "COM") != 0) return -1;
    const std::string_view digits = std::string_view(name).substr(3);
    size_t count = 0;
    const long n = LeadingNumber(digits, kLastComPort + 1L, &count);
    return count == 0 || count != digits.size() ? -1 : n;
}

}  // namespace

std::string PortDevice(const std::string& portName, const std::string& configDir) {
    const long n = ComNumber(portName);
    if (n < 0) return portName;
    if (n < 1 || n > kLastComPort) return std::string();
    if (!configDir.empty()) {
        const std::string entry = configDir + (configDir.back() == '/' ? "" : "/") + portName;
        struct stat st {};
        if (stat(entry.c_str(), &st) == 0) return entry;
    }
    return "/dev/ttyS" + std::to_string(n - 1);
}

std::string ComPortName(long comPort) { return "COM" + std::to_string(comPort); }

}  // namespace zemlix
