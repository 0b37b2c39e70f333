#include "link/DataFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/UserFile.h"

namespace zemlix {

namespace {

constexpr size_t kGatherMax = 16 * 1024;  // written out when this much is gathered
// or when the first of them was gathered this long ago, so that a process
// killed outright loses only the records of the last moments
constexpr uint64_t kGatherMs = 200;
constexpr off_t kRoomAhead = 64 * 1024;   // set aside beyond what a record needs

}  // namespace

bool DataFile::Create(const std::string& path) {
    gathered_.clear();
    whole_ = 0;
    room_ = 0;
    incomplete_ = false;
    keptPath_.clear();
    error_.clear();
    return file_.Begin(path, error_);
}

bool DataFile::WriteWhole(const std::string& bytes) {
    if (file_.Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        whole_ += static_cast<off_t>(bytes.size());
        return true;
    }
    // Part of it may be on disk: cut it off, so the file holds only whole
    // records. The room set aside goes with it.
    const int fd = file_.Descriptor();
    const int failure = errno;
    if (ftruncate(fd, whole_) != 0 || lseek(fd, whole_, SEEK_SET) != whole_) incomplete_ = true;
    room_ = whole_;
    error_ = DescribeFileError(file_.TargetPath(), failure);
    return false;
}

bool DataFile::Flush() {
    if (gathered_.empty()) return true;
    const bool written = WriteWhole(gathered_);
    gathered_.clear();
    if (!written) incomplete_ = true;
    return written;
}

bool DataFile::Append(const std::string& bytes, uint64_t nowMs) {
    if (file_.Descriptor() < 0) return false;
    const bool due = gathered_.size() + bytes.size() > kGatherMax || nowMs - gatheredSince_ >= kGatherMs;
    if (!gathered_.empty() && due && !Flush()) return false;
    if (gathered_.empty()) gatheredSince_ = nowMs;
    const off_t end = whole_ + static_cast<off_t>(gathered_.size() + bytes.size());
    if (end > room_) {
        const off_t from = std::max(room_, whole_);
        if (!file_.Reserve(from, end + kRoomAhead - from)) {
            // No room to be had ahead (a full disk, a file size limit, a file
            // system that cannot set room aside): this record is written now,
            // so that a failure is found before it is acknowledged.
            return Flush() && WriteWhole(bytes);
        }
        room_ = end + kRoomAhead;
    }
    gathered_ += bytes;
    return true;
}

bool DataFile::Commit() {
    if (Flush() && !incomplete_) {
        // The room set aside beyond the records is given back.
        if (ftruncate(file_.Descriptor(), whole_) != 0) error_ = DescribeFileError(file_.TargetPath(), errno);
        else if (file_.Commit(error_)) return true;
    }
    keptPath_ = file_.Release();
    return false;
}

}  // namespace zemlix
