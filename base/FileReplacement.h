#pragma once
// Replacing a user's file so that a failure never leaves it half written or
// lost: the bytes go to a temporary file beside the target, which is flushed
// and then renamed over it, and the folder is flushed after the rename.
//
// A symbolic link is followed, so the file it points to is replaced and the
// link stays. A target that exists but is not a regular file (a folder, a
// device such as /dev/null, a FIFO, a socket) or that cannot be written, or
// whose name the file system cannot take, is refused before anything is
// created. A replaced file keeps its mode, owner and group; a new one gets
// 0666 minus the umask.
//
// A rename would split a hard-linked file from its other names, cannot be
// done in a folder that is not writable, and would hand the file to the
// saver when its owner or group cannot be kept. Such a file is written in
// place instead: the new bytes are staged in a temporary file, the old
// content is copied and the copy checked, and only then is the file
// overwritten; when that fails, the error names where the old content is.
//
// Every message names the path and the reason in Czech.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace zemlix {

// The system calls through which the writer puts bytes on disk, so that
// tests can make each of them fail. The defaults are the real calls.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Fsync(int fd);
    // Allocates the file's blocks from `offset` for `length` bytes, growing
    // the file to their end, so that writes into them cannot run out of room.
    virtual int Allocate(int fd, off_t offset, off_t length);
    virtual int Rename(const char* from, const char* to);
    // Flushes the folder open as `fd` after a rename.
    virtual int SyncFolder(int fd);
};

// The real calls.
FileCalls& SystemFileCalls();

class FileReplacement {
public:
    explicit FileReplacement(FileCalls& calls = SystemFileCalls()) : calls_(calls) {}
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();  // a temporary file not committed is removed

    // Checks the target and creates the temporary file exclusively under a
    // unique name. False with `error` set when it cannot.
    bool Begin(const std::string& path, std::string& error);
    // The temporary file's descriptor, open for writing; -1 before Begin.
    int Descriptor() const { return fd_; }
    // Writes all bytes to the temporary file; errno says why it failed.
    bool Write(const uint8_t* data, size_t size);
    // Sets aside room in the temporary file from `offset` for `length`
    // bytes (the file grows to their end); errno says why it failed.
    bool Reserve(off_t offset, off_t length);
    // Flushes and closes the temporary file and puts it in the target's
    // place. On failure `error` says why; the temporary file is left for the
    // caller to Discard or keep. A replaced file whose folder could not be
    // flushed afterwards is saved: true, with Warning() saying so.
    bool Commit(std::string& error);
    // Closes and removes the temporary file.
    void Discard();
    // Closes the temporary file and leaves it on disk; returns its path.
    std::string Release();
    const std::string& TemporaryPath() const { return tempPath_; }
    // The file that is replaced: the target with its symbolic links followed.
    const std::string& TargetPath() const { return target_; }
    // Whether the target is written in place rather than renamed over.
    bool InPlace() const { return inPlace_; }
    // What the user should know about a successful Commit; empty mostly.
    const std::string& Warning() const { return warning_; }

private:
    bool CommitByRename(std::string& error);
    bool CommitInPlace(std::string& error);

    FileCalls& calls_;
    int fd_ = -1;
    bool inPlace_ = false;
    std::string target_;
    std::string tempPath_;
    std::string warning_;
};

// Replaces `path` with exactly the bytes. On failure the old file is as it
// was (or its content is where `error` says), no temporary file is left and
// `error` says why. `warning`, when given, gets what Warning() says.
bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size, std::string& error,
                         std::string* warning = nullptr, FileCalls& calls = SystemFileCalls());

}  // namespace zemlix
