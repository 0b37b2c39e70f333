#include "link/SerialPort.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>

namespace zemlix {

namespace {

// The number of a "COMn" name (n from 1), or 0 when the name is not one.
long ComNumber(const std::string& name) {
    if (name.size() < 4 || name.compare(0, 3, "COM") != 0) return 0;
    long n = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])) || n > 100000) return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

}  // namespace

std::string PortDevice(const std::string& portName, const std::string& configDir) {
    const long n = ComNumber(portName);
    if (n == 0) return portName;
    if (!configDir.empty()) {
        const std::string entry = configDir + "/" + portName;
        struct stat st {};
        if (stat(entry.c_str(), &st) == 0) return entry;
    }
    return "/dev/ttyS" + std::to_string(n - 1);
}

std::string ComPortName(int comPort) { return "COM" + std::to_string(comPort); }

}  // namespace zemlix
