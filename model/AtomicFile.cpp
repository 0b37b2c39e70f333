/*
 * Replaces a file's contents by creating a temporary file with mkstemp in the target's folder and
 * giving it the target's current mode, or the umask default for a new file. It then writes every
 * byte, fsyncs, closes and renames the temporary over the target. The first errno from any step is
 * kept, the temporary is unlinked, and error names the path with that errno's text.
 */
#include "model/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zemlix {

namespace {

// A write may take fewer bytes than asked, so it loops. A write interrupted by a signal (EINTR) is
// retried, and a write of zero bytes is reported as EIO so the caller still gets an errno.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

mode_t ModeForTarget(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    // The umask can only be read by setting it, so it is set to 0 and restored at once. A mask of
    // 022 gives mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size, std::string& error) {
    if (path.empty()) {
        error = "no file name";
        return false;
    }
    const std::string folder = FolderOf(path);
    std::string temp = folder + "/.zemlix-XXXXXX";
    // The temporary lives in the target's folder because rename cannot cross file systems.
    const int fd = ::mkstemp(&temp[0]);
    if (fd < 0) {
        error = folder + ": " + std::strerror(errno);
        return false;
    }
    int failure = 0;
    if (::fchmod(fd, ModeForTarget(path)) != 0 || !WriteAll(fd, data, size) || ::fsync(fd) != 0) failure = errno;
    // The descriptor is closed even after a failure; the close error counts only when no earlier
    // step failed.
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && ::rename(temp.c_str(), path.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temp.c_str());
        error = path + ": " + std::strerror(failure);
        return false;
    }
    return true;
}

}  // namespace zemlix
