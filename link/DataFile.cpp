#include "link/DataFile.h"

#include <unistd.h>

namespace zemlix {

bool DataFile::Create(const std::string& path) {
    std::string error;
    whole_ = 0;
    torn_ = false;
    keptPath_.clear();
    return file_.Begin(path, error);
}

bool DataFile::Append(const std::string& bytes) {
    if (file_.Descriptor() < 0) return false;
    if (!file_.Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        // Part of the record may be on disk: cut it off, so the file holds
        // only the records that were acknowledged.
        const int fd = file_.Descriptor();
        torn_ = ftruncate(fd, whole_) != 0 || lseek(fd, whole_, SEEK_SET) != whole_;
        return false;
    }
    whole_ += static_cast<off_t>(bytes.size());
    return true;
}

bool DataFile::Commit() {
    std::string error;
    if (!torn_ && file_.Commit(error)) return true;
    if (file_.TemporaryPath().empty()) {
        // Renamed, but the folder could not be flushed: the records carry
        // the chosen name.
        keptPath_ = file_.TargetPath();
    } else {
        keptPath_ = file_.Release();
    }
    return false;
}

}  // namespace zemlix
