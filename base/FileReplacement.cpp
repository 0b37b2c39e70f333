#include "base/FileReplacement.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

#include "base/MessageText.h"
#include "base/UserFile.h"

namespace zemlix {

ssize_t FileCalls::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileCalls::Fsync(int fd) { return ::fsync(fd); }
int FileCalls::Allocate(int fd, off_t offset, off_t length) { return ::fallocate(fd, 0, offset, length); }
int FileCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }
int FileCalls::SyncFolder(int fd) { return ::fsync(fd); }

FileCalls& SystemFileCalls() {
    static FileCalls calls;
    return calls;
}

namespace {

// Linux gives up on a chain of links at this depth too.
constexpr int kMaxLinkDepth = 40;
// Only the start of a long name goes into the temporary name, so it never
// outgrows the file system's limit when the target's name fits.
constexpr size_t kNameKept = 200;
constexpr size_t kCopyPiece = 64 * 1024;

// Texts of this file's messages.
constexpr int kTextFolderNotFlushed = 12512;  // "%s" = the folder and why
constexpr int kTextOldContentKept = 12513;    // "%s" = where the old content is
constexpr int kTextNoCopy = 12514;            // "%s" = the copy and why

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

// Where staged bytes and copies go when the target's own folder takes none.
std::string SpareFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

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
            error = DescribeFileError(target, n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        link.resize(static_cast<size_t>(n));
        target = link[0] == '/' ? link : FolderOf(target) + "/" + link;
    }
    error = DescribeFileError(path, ELOOP);
    return false;
}

// Whether the file system takes the name and the whole path; a name it
// does not take would be found out only by the final rename.
bool NameFits(const std::string& target) {
    const long nameMax = ::pathconf(FolderOf(target).c_str(), _PC_NAME_MAX);
    const size_t limit = nameMax > 0 ? static_cast<size_t>(nameMax) : NAME_MAX;
    return NameOf(target).size() <= limit && target.size() < PATH_MAX;
}

int CreateTemporary(const std::string& folder, const std::string& name, mode_t mode, std::string& tempPath) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
    const std::string stem = folder + "/." + name.substr(0, kNameKept) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = stem;
        for (int i = 0; i < 6; ++i) candidate += kChars[pick(random)];
        // 0666: the umask decides the new file's mode, as for any other new
        // file, without changing the process-wide mask.
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            tempPath = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

// Gives the new file the old one's owner, group and mode (the owner first:
// a change of owner clears the set-id bits). False when they cannot all be
// kept.
bool CarryOver(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

bool WriteAll(FileCalls& calls, int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = calls.Write(fd, data, size);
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

ssize_t ReadSome(int fd, uint8_t* buffer, size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

// Copies the whole content of `from` over the start of `to`.
bool CopyContent(FileCalls& calls, int from, int to) {
    if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0) return false;
    uint8_t piece[kCopyPiece];
    for (;;) {
        const ssize_t n = ReadSome(from, piece, sizeof piece);
        if (n < 0) return false;
        if (n == 0) return true;
        if (!WriteAll(calls, to, piece, static_cast<size_t>(n))) return false;
    }
}

// Whether two files hold the same bytes, read back from each.
bool SameContent(int a, int b) {
    if (::lseek(a, 0, SEEK_SET) != 0 || ::lseek(b, 0, SEEK_SET) != 0) return false;
    uint8_t pieceA[kCopyPiece], pieceB[kCopyPiece];
    for (;;) {
        const ssize_t n = ReadSome(a, pieceA, sizeof pieceA);
        if (n < 0) return false;
        size_t got = 0;
        while (got < static_cast<size_t>(n)) {
            const ssize_t m = ReadSome(b, pieceB + got, static_cast<size_t>(n) - got);
            if (m <= 0) {
                if (m == 0) errno = EIO;
                return false;
            }
            got += static_cast<size_t>(m);
        }
        if (std::memcmp(pieceA, pieceB, got) != 0) {
            errno = EIO;
            return false;
        }
        if (n == 0) return ReadSome(b, pieceB, 1) == 0;
    }
}

}  // namespace

FileReplacement::~FileReplacement() { Discard(); }

bool FileReplacement::Begin(const std::string& path, std::string& error) {
    Discard();
    inPlace_ = false;
    warning_.clear();
    if (path.empty() || NameOf(path).empty()) {
        error = DescribeFileError(path, path.empty() ? ENOENT : EISDIR);
        return false;
    }
    std::string target;
    if (!FollowLinks(path, target, error)) return false;
    if (!NameFits(target)) {
        error = DescribeFileError(path, ENAMETOOLONG);
        return false;
    }
    struct stat st {};
    const bool replacing = ::stat(target.c_str(), &st) == 0;
    if (replacing && !S_ISREG(st.st_mode)) {
        error = DescribeFileError(path, S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile);
        return false;
    }
    if (replacing && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        error = DescribeFileError(path, errno);
        return false;
    }
    const std::string folder = FolderOf(target);
    const std::string name = NameOf(target);
    std::string tempPath;
    int fd = -1;
    if (!(replacing && st.st_nlink > 1)) {
        fd = CreateTemporary(folder, name, 0666, tempPath);
        if (fd < 0 && !replacing) {
            error = DescribeFileError(folder, errno);
            return false;
        }
        if (fd >= 0 && replacing && !CarryOver(fd, st)) {
            ::close(fd);
            ::unlink(tempPath.c_str());
            fd = -1;
        }
    }
    if (fd < 0) {
        // Written in place; the staged bytes are private until then.
        inPlace_ = true;
        fd = CreateTemporary(folder, name, 0600, tempPath);
        if (fd < 0) fd = CreateTemporary(SpareFolder(), name, 0600, tempPath);
        if (fd < 0) {
            error = DescribeFileError(SpareFolder(), errno);
            return false;
        }
    }
    fd_ = fd;
    target_ = target;
    tempPath_ = tempPath;
    return true;
}

bool FileReplacement::Write(const uint8_t* data, size_t size) {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    return WriteAll(calls_, fd_, data, size);
}

bool FileReplacement::Reserve(off_t offset, off_t length) {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    return calls_.Allocate(fd_, offset, length) == 0;
}

bool FileReplacement::Commit(std::string& error) {
    warning_.clear();
    if (fd_ < 0) {
        error = DescribeFileError(target_, EBADF);
        return false;
    }
    return inPlace_ ? CommitInPlace(error) : CommitByRename(error);
}

bool FileReplacement::CommitByRename(std::string& error) {
    int failure = calls_.Fsync(fd_) == 0 ? 0 : errno;
    if (::close(fd_) != 0 && failure == 0) failure = errno;
    fd_ = -1;
    if (failure == 0 && calls_.Rename(tempPath_.c_str(), target_.c_str()) != 0) failure = errno;
    if (failure != 0) {
        error = DescribeFileError(target_, failure);
        return false;
    }
    tempPath_.clear();
    // The file is replaced whatever the folder's flush says; a crash before
    // the folder reaches the disk could still bring the old name back.
    const std::string folder = FolderOf(target_);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    failure = folderFd < 0 ? errno : 0;
    if (folderFd >= 0) {
        // Some file systems cannot flush a folder, which is no failure.
        if (calls_.SyncFolder(folderFd) != 0 && errno != EINVAL && errno != ENOTSUP) failure = errno;
        ::close(folderFd);
    }
    if (failure != 0) warning_ = TextWithValue(kTextFolderNotFlushed, DescribeFileError(folder, failure));
    return true;
}

bool FileReplacement::CommitInPlace(std::string& error) {
    // The new bytes are on disk before the old ones are touched.
    if (calls_.Fsync(fd_) != 0) {
        error = DescribeFileError(target_, errno);
        return false;
    }
    const int target = ::open(target_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (target < 0) {
        error = DescribeFileError(target_, errno);
        return false;
    }
    // A checked copy of the old content first, so an overwrite that fails
    // half way loses nothing.
    std::string copyPath;
    int copy = CreateTemporary(FolderOf(target_), NameOf(target_), 0600, copyPath);
    if (copy < 0) copy = CreateTemporary(SpareFolder(), NameOf(target_), 0600, copyPath);
    const bool copied =
        copy >= 0 && CopyContent(calls_, target, copy) && calls_.Fsync(copy) == 0 && SameContent(target, copy);
    if (!copied) {
        const int failure = errno;
        error = TextWithValue(kTextNoCopy, DescribeFileError(copy < 0 ? SpareFolder() : copyPath, failure));
        if (copy >= 0) {
            ::close(copy);
            ::unlink(copyPath.c_str());
        }
        ::close(target);
        return false;
    }
    ::close(copy);
    const off_t size = ::lseek(fd_, 0, SEEK_END);
    bool written = size >= 0 && CopyContent(calls_, fd_, target) && ::ftruncate(target, size) == 0 &&
                   calls_.Fsync(target) == 0;
    int failure = errno;
    if (::close(target) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (!written) {
        error = DescribeFileError(target_, failure) + "; " + TextWithValue(kTextOldContentKept, copyPath);
        return false;
    }
    ::unlink(copyPath.c_str());
    Discard();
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

bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size, std::string& error,
                         std::string* warning, FileCalls& calls) {
    FileReplacement file(calls);
    if (!file.Begin(path, error)) return false;
    if (!file.Write(data, size)) {
        error = DescribeFileError(path, errno);
        return false;
    }
    if (!file.Commit(error)) return false;
    if (warning != nullptr) *warning = file.Warning();
    return true;
}

}  // namespace zemlix
