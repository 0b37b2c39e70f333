#pragma once
// The file the received records go to. It is written as a temporary file
// beside the chosen path and renamed over that path only by Commit, so the
// chosen file is never replaced by an empty or half-written one.
//
// Records are gathered in memory and written in pieces (16 KiB, or what came
// within 200 ms, whichever is first). A record counts as
// stored (and is acknowledged) before it is on disk, so the room for it is
// set aside in the file first: a full disk is then found at the record that
// does not fit, never when records already acknowledged are written out.
// Where no room can be set aside, each record is written at once. Only a
// failing disk can then keep gathered records from the file; such a file is
// kept aside and never takes the chosen path's place.
#include <cstdint>
#include <string>
#include <sys/types.h>

#include "base/FileReplacement.h"

namespace zemlix {

class DataFile {
public:
    explicit DataFile(FileCalls& calls = SystemFileCalls()) : file_(calls) {}

    // Creates the temporary file beside `path` (its links followed). False
    // when `path` cannot take the records: a folder, a device or another
    // file that is not a regular one, an existing file that cannot be
    // written, a name too long for the file system, a missing or read-only
    // folder; nothing is then received for it and Error() says why.
    bool Create(const std::string& path);
    // Adds one record, received at `nowMs` (a steady clock). When it cannot
    // be stored, false comes back and the file is cut back to the whole
    // records on disk.
    bool Append(const std::string& bytes, uint64_t nowMs);
    // Writes out the gathered records, flushes, closes and puts the records
    // in the chosen path's place. On failure (Error() says why) the
    // temporary file is kept, so what it holds is not lost: KeptPath(). A
    // success may carry a Warning().
    bool Commit();
    // Closes and removes the temporary file.
    void Discard() { file_.Discard(); }
    const std::string& KeptPath() const { return keptPath_; }
    const std::string& Error() const { return error_; }
    const std::string& Warning() const { return file_.Warning(); }

private:
    // Writes `bytes` after the records written whole; on failure cuts the
    // file back to those and sets the error.
    bool WriteWhole(const std::string& bytes);
    // Writes out the gathered records.
    bool Flush();

    FileReplacement file_;
    std::string gathered_;  // records stored but not yet written, with room set aside
    uint64_t gatheredSince_ = 0;  // when the first of them was stored
    off_t whole_ = 0;       // bytes of the records written whole
    off_t room_ = 0;        // the file's blocks are set aside up to here
    bool incomplete_ = false;  // stored records are missing or one is torn: not put in place
    std::string keptPath_;
    std::string error_;
};

}  // namespace zemlix
