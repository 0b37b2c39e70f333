/*
 * Tests ReadRegularFile, which reads a size-limited file only when the path leads to a regular
 * file. Fifos, devices and sockets are refused without blocking, and each failure reports an errno
 * or kNotRegularFile. The Czech error texts built by DescribeFileError and FileErrorReason are
 * checked as well.
 */
#include "base/UserFile.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace zemlix {
namespace {

namespace fs = std::filesystem;

TEST(UserFile, OnlyARegularFileIsReadAndNothingBlocks) {
    char name[] = "/tmp/zemlix-userfile-XXXXXX";
    const std::string dir = mkdtemp(name);
    std::ofstream(dir + "/plain") << "bytes";
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    // Binding a Unix socket to a path leaves a socket entry in the folder to test against.
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir + "/socket";
    // One byte of sun_path is left free, so the zeroed address keeps a terminating NUL.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::create_directory(dir + "/folder");
    fs::create_symlink(dir + "/fifo", dir + "/link-to-fifo");

    // An error of 0 means the file is expected to be read; any other value is the expected error
    // code.
    const struct {
        std::string path;
        int error;  // 0: read
    } cases[] = {
        {dir + "/plain", 0},
        {dir + "/fifo", kNotRegularFile},
        {dir + "/link-to-fifo", kNotRegularFile},
        {"/dev/null", kNotRegularFile},
        {"/dev/zero", kNotRegularFile},
        {socketPath, ENXIO},  // a socket cannot even be opened
        {dir + "/folder", EISDIR},
        {dir + "/missing", ENOENT},
        {dir + "/plain/below", ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // bytes starts as "old" to show that a failed read empties it, not merely leaves it alone.
        std::string bytes = "old";
        int error = 0;
        EXPECT_EQ(ReadRegularFile(c.path, 100, bytes, error), c.error == 0);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(bytes, c.error == 0 ? "bytes" : "");
    }
    std::string head;
    int error = 0;
    // A limit of 2 reads just the first two bytes of "bytes".
    EXPECT_TRUE(ReadRegularFile(dir + "/plain", 2, head, error));
    EXPECT_EQ(head, "by");
    close(sock);
    fs::remove_all(dir);
}

TEST(UserFile, ReasonsAreCzechAndNameThePath) {
    EXPECT_EQ(DescribeFileError("/a/b", ENOENT), "/a/b: soubor nebo složka neexistuje");
    EXPECT_EQ(FileErrorReason(kNotRegularFile), "není to obyčejný soubor (roura, zařízení nebo soket)");
    // Permission denied and operation not permitted share one reason text.
    EXPECT_EQ(FileErrorReason(EACCES), FileErrorReason(EPERM));
    // An errno without its own text falls back to a generic text that starts with its number.
    EXPECT_EQ(FileErrorReason(E2BIG).rfind("systémová chyba 7, ", 0), 0u);
}

}  // namespace
}  // namespace zemlix
