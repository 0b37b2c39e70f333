#pragma once
// Replacing a user's file so that a failure never leaves it half written or
// lost: the bytes go to a temporary file beside the target, which is flushed
// and then renamed over it, and the folder is flushed after the rename.
//
// A symbolic link is followed, so the file it points to is replaced and the
// link stays. A target that exists but is not a regular file (a folder, a
// device such as /dev/null, a FIFO, a socket) or that cannot be written is
// refused before anything is created. A replaced file keeps its mode; a new
// one gets 0666 minus the umask.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace zemlix {

class FileReplacement {
public:
    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();  // a temporary file not committed is removed

    // Checks the target and creates the temporary file exclusively under a
    // unique name. False with `error` set when it cannot.
    bool Begin(const std::string& path, std::string& error);
    // The temporary file's descriptor, open for writing; -1 before Begin.
    int Descriptor() const { return fd_; }
    // Writes all bytes to the temporary file.
    bool Write(const uint8_t* data, size_t size);
    // Flushes and closes the temporary file, renames it over the target and
    // flushes the folder. On failure `error` says why; the temporary file is
    // left for the caller to Discard or keep, unless it already took the
    // target's name (then TemporaryPath() is empty).
    bool Commit(std::string& error);
    // Closes and removes the temporary file.
    void Discard();
    // Closes the temporary file and leaves it on disk; returns its path.
    std::string Release();
    const std::string& TemporaryPath() const { return tempPath_; }
    // The file that is replaced: the target with its symbolic links followed.
    const std::string& TargetPath() const { return target_; }

private:
    int fd_ = -1;
    std::string target_;
    std::string tempPath_;
};

// Replaces `path` with exactly the bytes. On failure the old file is as it
// was, no temporary file is left and `error` says why.
bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size, std::string& error);

}  // namespace zemlix
