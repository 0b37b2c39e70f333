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
    // file that is not a regular one, an existing file that cannot be
    // written, a name too long for the file system, a missing or read-only
    // folder; nothing is then received for it and Error() says why.
    bool Create(const std::string& path);
    // Adds one record. When it cannot be written whole, the file is cut
    // back to the records before it and false comes back.
    bool Append(const std::string& bytes);
    // Flushes, closes and puts the records in the chosen path's place. On
    // failure (Error() says why) the temporary file is kept, so what it
    // holds is not lost: KeptPath(). A success may carry a Warning().
    bool Commit();
    // Closes and removes the temporary file.
    void Discard() { file_.Discard(); }
    const std::string& KeptPath() const { return keptPath_; }
    const std::string& Error() const { return error_; }
    const std::string& Warning() const { return file_.Warning(); }

private:
    FileReplacement file_;
    off_t whole_ = 0;    // bytes of the records written whole
    bool torn_ = false;  // a failed record could not be cut off again
    std::string keptPath_;
    std::string error_;
};

}  // namespace zemlix
