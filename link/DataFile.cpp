#include "link/DataFile.h"

#include <unistd.h>

#include <cerrno>

#include "base/UserFile.h"

namespace zemlix {

bool DataFile::Create(const std::string& path) {
    whole_ = 0;
    torn_ = false;
    keptPath_.clear();
    error_.clear();
    return file_.Begin(path, error_);
}

bool DataFile::Append(const std::string& bytes) {
    if (file_.Descriptor() < 0) return false;
    if (!file_.Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        // Part of the record may be on disk: cut it off, so the file holds
        // only the records that were acknowledged.
        const int fd = file_.Descriptor();
        const int failure = errno;
        torn_ = ftruncate(fd, whole_) != 0 || lseek(fd, whole_, SEEK_SET) != whole_;
        error_ = DescribeFileError(file_.TargetPath(), failure);
        return false;
    }
    whole_ += static_cast<off_t>(bytes.size());
    return true;
}

bool DataFile::Commit() {
    if (!torn_ && file_.Commit(error_)) return true;
    keptPath_ = file_.Release();
    return false;
}

}  // namespace zemlix
