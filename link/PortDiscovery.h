#pragma once
// The serial ports present, as the kernel shows them: the tty devices of
// /sys/class/tty that sit on a real device, with their driver and, for USB
// adapters, what the adapter reports of itself; and the stable name udev
// gives each USB port under /dev/serial/by-id, which survives re-plugging
// into another socket. Nothing here opens a port.
#include <string>
#include <vector>

namespace zemlix {

struct SerialPortInfo {
    std::string path;          // stable path: the by-id link when there is one, else the device
    std::string device;        // the device node behind it (/dev/ttyUSB0)
    std::string driver;        // kernel driver (ftdi_sio, cp210x, cdc_acm, serial8250); may be empty
    bool usb = false;          // a USB adapter
    std::string manufacturer;  // USB only, as the adapter reports them; may be empty
    std::string product;
    std::string serial;
    bool pseudo = false;       // a pseudo-terminal (only listed when asked for)
};

struct PortDiscoveryOptions {
    // Prefix of /sys and /dev; tests give a folder that imitates them.
    std::string root;
    // Pseudo-terminals are listed too (/dev/pts/N).
    bool pseudoTerminals = false;
};

// The ports present, USB adapters first, each group in the natural order of
// its device names. Entries that cannot be read are passed over.
std::vector<SerialPortInfo> ListSerialPorts(const PortDiscoveryOptions& options = {});

// One line about the port for people: maker and product of a USB adapter
// (with its serial number), else the kind of port and its driver.
std::string PortDescription(const SerialPortInfo& port);

// The port a name stands for, by its stable path or its device; null when
// none of `ports` is it.
const SerialPortInfo* FindPort(const std::vector<SerialPortInfo>& ports, const std::string& name);

// A name made of the port's stable path for files: the by-id name, or the
// device path below /dev with '/' as '-' ("pts-3"); only letters, digits,
// '.', '_' and '-'.
std::string PortFileName(const std::string& path);

// "Připojené porty: PATH (DESCRIPTION), ..." or the text that none is
// present; for messages about a port that is missing.
std::string PresentPortsText(const std::vector<SerialPortInfo>& ports);

}  // namespace zemlix
