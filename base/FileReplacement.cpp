#include "base/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace zemlix {

namespace {

// Linux gives up on a chain of links at this depth too.
constexpr int kMaxLinkDepth = 40;
// Only the start of a long name goes into the temporary name, so it never
// outgrows the file system's limit when the target's name fits.
constexpr size_t kNameKept = 200;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Described(const std::string& path, int error) { return path + ": " + std::strerror(error); }

// Follows symbolic links to the file they finally name, which need not
// exist yet (a dangling link names the file to create).
bool FollowLinks(const std::string& path, std::string& target, std::string& error) {
    target = path;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<size_t>(n) >= link.size()) {
            error = Described(target, n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        link.resize(static_cast<size_t>(n));
        target = link[0] == '/' ? link : FolderOf(target) + "/" + link;
    }
    error = Described(path, ELOOP);
    return false;
}

int CreateTemporary(const std::string& target, std::string& tempPath) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
    const std::string stem = FolderOf(target) + "/." + NameOf(target).substr(0, kNameKept) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = stem;
        for (int i = 0; i < 6; ++i) candidate += kChars[pick(random)];
        // 0666: the umask decides the new file's mode, as for any other new
        // file, without changing the process-wide mask.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            tempPath = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems cannot flush a folder; the rename itself is done.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    ::close(fd);
    return synced;
}

}  // namespace

FileReplacement::~FileReplacement() { Discard(); }

bool FileReplacement::Begin(const std::string& path, std::string& error) {
    Discard();
    if (path.empty() || NameOf(path).empty()) {
        error = path.empty() ? "no file name" : Described(path, EISDIR);
        return false;
    }
    std::string target;
    if (!FollowLinks(path, target, error)) return false;
    struct stat st {};
    const bool replacing = ::stat(target.c_str(), &st) == 0;
    if (replacing && !S_ISREG(st.st_mode)) {
        error = Described(path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL) + " (not a regular file)";
        return false;
    }
    if (replacing && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        error = Described(path, errno);
        return false;
    }
    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0) {
        error = Described(FolderOf(target), errno);
        return false;
    }
    if (replacing && ::fchmod(fd, st.st_mode & 07777) != 0) {
        error = Described(tempPath, errno);
        ::close(fd);
        ::unlink(tempPath.c_str());
        return false;
    }
    fd_ = fd;
    target_ = target;
    tempPath_ = tempPath;
    return true;
}

bool FileReplacement::Write(const uint8_t* data, size_t size) {
    if (fd_ < 0) return false;
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool FileReplacement::Commit(std::string& error) {
    if (fd_ < 0) {
        error = "no file to commit";
        return false;
    }
    int failure = ::fsync(fd_) == 0 ? 0 : errno;
    if (::close(fd_) != 0 && failure == 0) failure = errno;
    fd_ = -1;
    if (failure == 0 && ::rename(tempPath_.c_str(), target_.c_str()) != 0) failure = errno;
    if (failure != 0) {
        error = Described(target_, failure);
        return false;
    }
    tempPath_.clear();
    if (!SyncFolder(FolderOf(target_))) {
        error = Described(FolderOf(target_), errno);
        return false;
    }
    return true;
}

void FileReplacement::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

std::string FileReplacement::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    std::string kept;
    kept.swap(tempPath_);
    return kept;
}

bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size, std::string& error) {
    FileReplacement file;
    if (!file.Begin(path, error)) return false;
    if (!file.Write(data, size)) {
        error = Described(path, errno);
        return false;
    }
    return file.Commit(error);
}

}  // namespace zemlix
