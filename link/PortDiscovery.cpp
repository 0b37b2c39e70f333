#include "link/PortDiscovery.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

#include "base/MessageText.h"

namespace zemlix {

namespace fs = std::filesystem;

namespace {

// How far up the device tree the driver and the USB device are looked for.
constexpr int kMaxLevelsUp = 8;

// The first line of a sysfs attribute, control characters made blanks; empty
// when it cannot be read.
std::string ReadAttribute(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (!in || !std::getline(in, text)) return std::string();
    for (char& c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = ' ';
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

bool IsLink(const fs::path& p) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(p, ec));
}

// The file name of the folder a link leads to; empty for a dangling link.
std::string LinkTargetName(const fs::path& link) {
    std::error_code ec;
    const fs::path target = fs::canonical(link, ec);
    return ec ? std::string() : target.filename().string();
}

// Natural order: digit runs compare by value, so ttyS2 comes before ttyS10.
bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
        const bool db = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
        if (da && db) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            std::string na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
            na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

// Driver and USB facts of the device behind a tty, found by walking up from
// it: the first driver that is not the kernel's generic serial port layer,
// and the first USB device (the one with a vendor id).
void DescribeDevice(const fs::path& device, const fs::path& devicesRoot, SerialPortInfo& info) {
    fs::path p = device;
    bool haveDriver = false;
    for (int level = 0; level < kMaxLevelsUp; ++level) {
        if (!haveDriver && IsLink(p / "driver") && LinkTargetName(p / "subsystem") != "serial-base") {
            info.driver = LinkTargetName(p / "driver");
            haveDriver = !info.driver.empty();
        }
        std::error_code ec;
        if (fs::exists(p / "idVendor", ec)) {
            info.usb = true;
            info.manufacturer = ReadAttribute(p / "manufacturer");
            info.product = ReadAttribute(p / "product");
            info.serial = ReadAttribute(p / "serial");
            return;
        }
        const fs::path parent = p.parent_path();
        if (parent == p || p == devicesRoot || parent.string().size() < devicesRoot.string().size()) return;
        p = parent;
    }
}

fs::path CanonicalOrAsIs(const fs::path& p) {
    std::error_code ec;
    const fs::path c = fs::canonical(p, ec);
    return ec ? p.lexically_normal() : c;
}

// The by-id links by the device they lead to; dangling ones are left out.
// Where several lead to one device the first in name order wins.
std::map<fs::path, std::string> StableLinks(const fs::path& byId) {
    std::vector<fs::path> links;
    std::error_code ec;
    for (fs::directory_iterator it(byId, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec))
        links.push_back(it->path());
    std::sort(links.begin(), links.end());
    std::map<fs::path, std::string> byDevice;
    for (const fs::path& link : links) {
        std::error_code linkError;
        const fs::path target = fs::canonical(link, linkError);
        if (!linkError) byDevice.emplace(target, link.string());
    }
    return byDevice;
}

std::vector<std::string> EntryNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end(), NaturalLess);
    return names;
}

}  // namespace

std::vector<SerialPortInfo> ListSerialPorts(const PortDiscoveryOptions& options) {
    const fs::path root = options.root.empty() ? fs::path("/") : fs::path(options.root);
    const fs::path classTty = root / "sys/class/tty";
    const fs::path devicesRoot = CanonicalOrAsIs(root / "sys/devices");
    const fs::path dev = root / "dev";
    const std::map<fs::path, std::string> stable = StableLinks(dev / "serial/by-id");

    std::vector<SerialPortInfo> usb, other;
    for (const std::string& name : EntryNames(classTty)) {
        const fs::path tty = classTty / name;
        // Virtual consoles, the console and ptmx sit on no device.
        std::error_code ec;
        const fs::path device = fs::canonical(tty / "device", ec);
        if (ec) continue;
        // A serial driver's port without a UART behind it has type 0.
        if (ReadAttribute(tty / "type") == "0") continue;
        SerialPortInfo info;
        info.device = (dev / name).string();
        DescribeDevice(device, devicesRoot, info);
        const auto link = stable.find(CanonicalOrAsIs(dev / name));
        info.path = link != stable.end() ? link->second : info.device;
        (info.usb ? usb : other).push_back(info);
    }
    usb.insert(usb.end(), other.begin(), other.end());
    if (options.pseudoTerminals) {
        for (const std::string& name : EntryNames(dev / "pts")) {
            if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            SerialPortInfo info;
            info.device = info.path = (dev / "pts" / name).string();
            info.pseudo = true;
            usb.push_back(info);
        }
    }
    return usb;
}

std::string PortDescription(const SerialPortInfo& port) {
    if (port.pseudo) return MessageText(12603);
    if (port.usb) {
        std::string text = port.manufacturer;
        if (!port.product.empty()) text += (text.empty() ? "" : " ") + port.product;
        if (text.empty()) text = MessageText(12602);
        if (!port.serial.empty()) text += " (" + port.serial + ")";
        else if (!port.driver.empty()) text += " (" + port.driver + ")";
        return text;
    }
    std::string text = TextWithValue(12601, fs::path(port.device).filename().string());
    if (!port.driver.empty()) text += " (" + port.driver + ")";
    return text;
}

const SerialPortInfo* FindPort(const std::vector<SerialPortInfo>& ports, const std::string& name) {
    for (const SerialPortInfo& port : ports)
        if (port.path == name || port.device == name) return &port;
    return nullptr;
}

std::string PortFileName(const std::string& path) {
    const fs::path p(path);
    std::string name;
    if (p.parent_path().filename() == "by-id") {
        name = p.filename().string();
    } else {
        name = path.rfind("/dev/", 0) == 0 ? path.substr(5) : p.filename().string();
        std::replace(name.begin(), name.end(), '/', '-');
    }
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') c = '_';
    if (name.empty() || name[0] == '.') name = "port" + name;
    return name;
}

std::string PresentPortsText(const std::vector<SerialPortInfo>& ports) {
    if (ports.empty()) return MessageText(12605);
    std::string list;
    for (const SerialPortInfo& port : ports)
        list += (list.empty() ? "" : ", ") + port.path + " (" + PortDescription(port) + ")";
    return TextWithValue(12604, list);
}

}  // namespace zemlix
