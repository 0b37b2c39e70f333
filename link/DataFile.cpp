#include "link/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace zemlix {

namespace {

// Creates "<folder>/.<name>.XXXXXX" with six random characters. The file is
// created with mode 0666 so that the user's umask decides, as for any other
// new file; mkstemp would fix it at 0600. Only the start of a long name is
// used, so the temporary name never outgrows the file system's limit when
// the chosen name itself fits.
int CreateTemporary(const std::string& folder, const std::string& name, std::string& tempPath) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr size_t kNameKept = 200;
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder + "/." + name.substr(0, kNameKept) + ".";
        for (int i = 0; i < 6; ++i) candidate += kChars[pick(random)];
        const int fd = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            tempPath = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

}  // namespace

DataFile::~DataFile() { Discard(); }

bool DataFile::Create(const std::string& path) {
    Discard();
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return false;
    struct stat st {};
    const bool replacing = stat(path.c_str(), &st) == 0;
    if (replacing && (S_ISDIR(st.st_mode) || faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)) {
        return false;
    }
    std::string tempPath;
    const int fd = CreateTemporary(folder, name, tempPath);
    if (fd < 0) return false;
    // A replaced file keeps its permissions.
    if (replacing) fchmod(fd, st.st_mode & 07777);
    fd_ = fd;
    whole_ = 0;
    torn_ = false;
    path_ = path;
    tempPath_ = tempPath;
    return true;
}

bool DataFile::Append(const std::string& bytes) {
    if (fd_ < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Part of the record may be on disk: cut it off, so the file
            // holds only the records that were acknowledged.
            torn_ = ftruncate(fd_, whole_) != 0 || lseek(fd_, whole_, SEEK_SET) != whole_;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    whole_ += static_cast<off_t>(bytes.size());
    return true;
}

bool DataFile::Commit() {
    if (fd_ < 0) return false;
    const bool synced = fsync(fd_) == 0;
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    const bool renamed =
        !torn_ && synced && closed && std::rename(tempPath_.c_str(), path_.c_str()) == 0;
    if (!renamed) keptPath_ = tempPath_;
    tempPath_.clear();
    return renamed;
}

void DataFile::Discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!tempPath_.empty()) unlink(tempPath_.c_str());
    tempPath_.clear();
}

}  // namespace zemlix
