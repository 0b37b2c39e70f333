/*
 * Opens and reads only regular files, reporting failures as errno values that FileErrorReason
 * turns into the program's numbered texts, with kNotRegularFile for anything that is not a regular
 * file.
 */
#include "base/UserFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/MessageText.h"

namespace zemlix {

int OpenRegularFile(const std::string& path, int& error) {
    // O_NONBLOCK keeps open from waiting for a writer when the path is a FIFO; the flag is cleared
    // again once the file is known to be regular.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool ReadRegularFile(const std::string& path, size_t limit, std::string& bytes, int& error) {
    bytes.clear();
    const int fd = OpenRegularFile(path, error);
    if (fd < 0) return false;
    char piece[64 * 1024];
    bool ok = true;
    while (bytes.size() < limit) {
        // Never asks for more than the limit leaves, so a longer file is read only up to `limit`
        // bytes and the call still succeeds.
        const ssize_t n = ::read(fd, piece, std::min(sizeof piece, limit - bytes.size()));
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            ok = false;
        }
        if (n <= 0) break;
        bytes.append(piece, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

std::string FileErrorReason(int error) {
    switch (error) {
        case ENOENT: return MessageText(12500);
        case EACCES:
        case EPERM: return MessageText(12501);
        case EISDIR: return MessageText(12502);
        case kNotRegularFile: return MessageText(12503);
        case ENOTDIR: return MessageText(12504);
        case ENAMETOOLONG: return MessageText(12505);
        case EROFS: return MessageText(12506);
        case ENOSPC:
        case EDQUOT: return MessageText(12507);
        case EIO: return MessageText(12508);
        case ELOOP: return MessageText(12509);
        case ETXTBSY:
        case EBUSY: return MessageText(12510);
        case EFBIG: return MessageText(12516);
        // Unlisted errors show the number and the C library's description in text 12511.
        default: return TextWithValue(12511, std::to_string(error) + ", " + std::strerror(error));
    }
}

std::string DescribeFileError(const std::string& path, int error) { return path + ": " + FileErrorReason(error); }

}  // namespace zemlix
