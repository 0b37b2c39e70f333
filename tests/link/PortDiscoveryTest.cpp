/*
 * Checks the serial port listing against a fake /sys and /dev tree built under the build
 * directory, then against the machine the tests run on. FakeMachine lays out tty class links,
 * device and driver links, USB attributes and by-id links, including entries that must be passed
 * over, and ListSerialPorts is pointed at its root. The tests check which ports are listed and in
 * what order, the texts PortDescription and PresentPortsText build, lookups by FindPort, the names
 * PortFileName derives, and that pseudo-terminals appear only when asked for.
 */
#include "link/PortDiscovery.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace zemlix::testing {
namespace {

namespace fs = std::filesystem;

// A folder that imitates /sys and /dev of a machine with two USB adapters,
// two real UARTs, a UART slot without a chip, a virtual console and broken
// entries.
class FakeMachine : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running at once from sharing one tree.
    fs::path root = fs::path(ZEMLIX_BINARY_DIR) / ("fake-machine-" + std::to_string(getpid()));

    void SetUp() override {
        // A tree left by an earlier run that stopped before TearDown is removed first.
        fs::remove_all(root);
        const fs::path usbBus = "sys/devices/pci0000:00/usb1";
        Write(usbBus / "1-2/idVendor", "0403\n");
        Write(usbBus / "1-2/manufacturer", "FTDI\n");
        Write(usbBus / "1-2/product", "FT232R USB UART\n");
        Write(usbBus / "1-2/serial", "A50285BI\n");
        // ttyUSB0's device folder lies two levels below the USB device folder holding idVendor and
        // the name strings.
        Tty("ttyUSB0", usbBus / "1-2/1-2:1.0/ttyUSB0", "sys/bus/usb-serial/drivers/ftdi_sio");
        // An adapter with a control character in its name and an attribute
        // that cannot be read as a file.
        Write(usbBus / "1-3/idVendor", "2341\n");
        // The 0x01 is expected to come out as a blank in the description.
        Write(usbBus / "1-3/manufacturer", std::string("Acme\x01" "Co\n"));
        fs::create_directories(root / usbBus / "1-3/product");
        // Here the tty's device is the interface folder itself, one level below the USB device
        // folder.
        Tty("ttyACM0", usbBus / "1-3/1-3:1.0", "sys/bus/usb/drivers/cdc_acm");
        for (const char* name : {"ttyS0", "ttyS2", "ttyS10", "ttyS1"}) {
            const fs::path uart = fs::path("sys/devices/pnp0") / name;
            Tty(name, uart, "sys/bus/pnp/drivers/serial");
            // ttyS1 reports type 0 and is expected to be left out of the list; the others report
            // 4.
            Write(fs::path("sys/class/tty") / name / "type", std::string(name) == "ttyS1" ? "0\n" : "4\n");
        }
        // A virtual console sits on no device; a tty whose device is gone.
        fs::create_directories(root / "sys/devices/virtual/tty/tty0");
        fs::create_directory_symlink(root / "sys/devices/virtual/tty/tty0", root / "sys/class/tty/tty0");
        fs::create_directories(root / "sys/devices/virtual/tty/ttyGONE");
        fs::create_directory_symlink(root / "sys/devices/virtual/tty/ttyGONE", root / "sys/class/tty/ttyGONE");
        // ttyGONE's device link points at a folder that does not exist.
        fs::create_symlink(root / "sys/devices/nowhere", root / "sys/devices/virtual/tty/ttyGONE/device");

        fs::create_directories(root / "dev/serial/by-id");
        // The by-id link is relative to its folder and resolves to dev/ttyUSB0; the second points
        // at ttyUSB7, which has no node.
        fs::create_symlink("../../ttyUSB0", root / "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
        fs::create_symlink("../../ttyUSB7", root / "dev/serial/by-id/usb-unplugged-if00-port0");
        // ptmx is expected to stay out of the list even when pseudo-terminals are asked for.
        for (const char* node : {"pts/0", "pts/3", "pts/ptmx"}) Write(fs::path("dev") / node, "");
    }
    void TearDown() override { fs::remove_all(root); }

    void Write(const fs::path& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    // /sys/class/tty/NAME on device folder `device` bound to `driver`, and its /dev node.
    void Tty(const std::string& name, const fs::path& device, const fs::path& driver) {
        fs::create_directories(root / driver);
        fs::create_directories(root / device / "tty" / name);
        fs::create_directory_symlink(root / driver, root / device / "driver");
        // The relative link goes two folders up, from tty/NAME back to the device folder.
        fs::create_directory_symlink("../..", root / device / "tty" / name / "device");
        fs::create_directories(root / "sys/class/tty");
        fs::create_directory_symlink(root / device / "tty" / name, root / "sys/class/tty" / name);
        Write(fs::path("dev") / name, "");
    }
    std::string Dev(const std::string& name) const { return (root / "dev" / name).string(); }
};

// Expected: the two USB ports first, the FTDI adapter under its by-id path, then the UARTs in
// numeric order so ttyS2 precedes ttyS10; ttyS1, tty0, ttyGONE, the unplugged by-id link and the
// pts nodes are absent.
TEST_F(FakeMachine, ListsRealPortsUsbFirstWithStablePathsAndPassesOverOddEntries) {
    const std::vector<SerialPortInfo> ports = ListSerialPorts({root.string(), false});
    std::vector<std::string> paths;
    for (const SerialPortInfo& p : ports) paths.push_back(p.path);
    EXPECT_EQ(paths, (std::vector<std::string>{Dev("ttyACM0"),
                                               Dev("serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"),
                                               Dev("ttyS0"), Dev("ttyS2"), Dev("ttyS10")}));
    ASSERT_EQ(ports.size(), 5u);
    const SerialPortInfo& ftdi = ports[1];
    EXPECT_EQ(ftdi.device, Dev("ttyUSB0"));
    EXPECT_EQ(ftdi.driver, "ftdi_sio");
    EXPECT_TRUE(ftdi.usb);
    // Manufacturer and product, then the serial number in parentheses.
    EXPECT_EQ(PortDescription(ftdi), "FTDI FT232R USB UART (A50285BI)");
    EXPECT_EQ(ports[0].driver, "cdc_acm");
    EXPECT_EQ(PortDescription(ports[0]), "Acme Co (cdc_acm)") << "control character blanked, unreadable product left out";
    EXPECT_FALSE(ports[2].usb);
    EXPECT_EQ(PortDescription(ports[2]), "Sériový port ttyS0 (serial)");

    // A port is found by its by-id path or by the device it resolves to; a device with no listed
    // port finds nothing.
    EXPECT_EQ(FindPort(ports, Dev("ttyUSB0")), &ports[1]) << "found by its device too";
    EXPECT_EQ(FindPort(ports, Dev("ttyUSB7")), nullptr);
    EXPECT_EQ(PresentPortsText({}), "Není připojen žádný sériový port.");
    EXPECT_EQ(PresentPortsText({ports[2]}), "Připojené porty: " + Dev("ttyS0") + " (Sériový port ttyS0 (serial))");
}

// With pseudo-terminals asked for, pts/0 and pts/3 follow the five real ports and ptmx still does
// not appear.
TEST_F(FakeMachine, PseudoTerminalsOnlyWhenAskedFor) {
    const std::vector<SerialPortInfo> ports = ListSerialPorts({root.string(), true});
    ASSERT_EQ(ports.size(), 7u);
    EXPECT_EQ(ports[5].path, Dev("pts/0"));
    EXPECT_EQ(ports[6].path, Dev("pts/3"));
    EXPECT_TRUE(ports[6].pseudo);
    EXPECT_EQ(PortDescription(ports[6]), "Pseudoterminál");
}

// A root that does not exist gives an empty list rather than an error.
TEST(PortDiscovery, AMissingRootListsNothing) {
    EXPECT_TRUE(ListSerialPorts({"/nonexistent-zemlix-root", true}).empty());
}

// A stable path gives its base name; a pts path joins folder and number with a dash, spaces and
// colons become underscores, and a leading dot gets a port prefix.
TEST(PortDiscovery, FileNamesOfStablePaths) {
    const std::pair<const char*, const char*> cases[] = {
        {"/dev/serial/by-id/usb-FTDI_FT232R_A50285BI-if00-port0", "usb-FTDI_FT232R_A50285BI-if00-port0"},
        {"/dev/ttyUSB0", "ttyUSB0"},
        {"/dev/pts/3", "pts-3"},
        {"/home/x/COM3", "COM3"},
        {"/dev/serial/by-id/usb-A b:c", "usb-A_b_c"},
        {"/dev/.hidden", "port.hidden"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(PortFileName(path), name) << path;
}

// On the machine the tests run on: whatever it has is listed and nothing
// odd in its /sys or /dev stops the listing.
TEST(PortDiscovery, TheRealMachine) {
    // An empty root makes the listing read the real /sys and /dev.
    const std::vector<SerialPortInfo> ports = ListSerialPorts({"", true});
    std::error_code ec;
    // The error-code overloads keep a missing folder from throwing, and each by-id link that
    // resolves must be findable under its own path.
    for (fs::directory_iterator it("/dev/serial/by-id", ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code linkError;
        // canonical follows the link, so an error means the link points at nothing, as an
        // unplugged adapter's does.
        if (!fs::canonical(it->path(), linkError).empty() && !linkError) {
            EXPECT_NE(FindPort(ports, it->path().string()), nullptr) << it->path();
        }
    }
    for (fs::directory_iterator it("/sys/class/tty", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Each USB serial or ACM tty the system lists must be found by its /dev path.
        if (name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0) {
            EXPECT_NE(FindPort(ports, "/dev/" + name), nullptr) << name;
        }
    }
    // A pseudo-terminal of our own is listed by its device.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave = ptsname(master);
    const std::vector<SerialPortInfo> withPty = ListSerialPorts({"", true});
    const SerialPortInfo* pty = FindPort(withPty, slave);
    // The master is closed before the assertions so a failing one does not leave it open; pty
    // points into withPty, which stays alive.
    close(master);
    ASSERT_NE(pty, nullptr) << slave;
    EXPECT_TRUE(pty->pseudo);
    // The default options leave pseudo-terminals out.
    EXPECT_EQ(FindPort(ListSerialPorts(), slave), nullptr);
}

}  // namespace
}  // namespace zemlix::testing
