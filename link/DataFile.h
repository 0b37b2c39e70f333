#pragma once
// The file the received records go to. It is written as a temporary file
// beside the chosen path and renamed over that path only by Commit, so the
// chosen file is never replaced by an empty or half-written one.
#include <string>
#include <sys/types.h>

#include "base/FileReplacement.h"

namespace zemlix {

class DataFile {
public:
    // Creates the temporary file beside `path` (its links followed). False
    // when `path` cannot take the records: a folder, a device or another
    // file that is not a regular one, or an existing file that cannot be
    // written; nothing is then received for it.
    bool Create(const std::string& path);
    // Adds one record. When it cannot be written whole, the file is cut
    // back to the records before it and false comes back.
    bool Append(const std::string& bytes);
    // Flushes, closes and renames over the chosen path. On failure the
    // temporary file is kept, so what it holds is not lost: KeptPath().
    bool Commit();
    // Closes and removes the temporary file.
    void Discard() { file_.Discard(); }
    const std::string& KeptPath() const { return keptPath_; }

private:
    FileReplacement file_;
    off_t whole_ = 0;    // bytes of the records written whole
    bool torn_ = false;  // a failed record could not be cut off again
    std::string keptPath_;
};

}  // namespace zemlix
