#pragma once
// The template file (*.ZMX): the Template's 18842 bytes as held in memory,
// followed by 100 zero bytes. No length field, no checksum; the signature is
// the only check. The dialogs and the messages belong to the callers: these
// functions return what happened and the number of the text to show.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Template.h"

namespace zemlix {

constexpr size_t kTemplateFileSize = 18942;
constexpr size_t kTemplateLayoutSize = sizeof(Template);  // 18842: what a load needs
constexpr int kFormatErrorText = 11310;                   // "Chybný formát!!!   "

// Told of every file saved and of every file loaded whose format was accepted;
// the preferences keep the recent-file list.
class RecentFileHook {
public:
    virtual ~RecentFileHook() = default;
    virtual void AddRecentFile(const std::string& path) = 0;
};

// The 18942 bytes of the file.
std::vector<uint8_t> SerialiseTemplate(const Template& t);

// Whether bytes start with the nine characters "T650-1.00" (the tenth byte
// is not examined).
bool TemplateSignatureMatches(const uint8_t* data, size_t size);

enum class LoadStatus {
    Loaded,         // every member read; leadFlag fixed
    CannotOpen,     // the file cannot be opened or read, or is no regular file; no message
    FormatRefused,  // wrong signature, or shorter than 18842 bytes; show message 11310
};

struct LoadResult {
    LoadStatus status = LoadStatus::CannotOpen;
    int messageNumber = 0;  // the MessageText to show with ShowMessage, 0 for none
    int error = 0;          // CannotOpen: why (see FileErrorReason)
};

// Reads the members from file bytes into the Template; extra bytes are
// ignored. A refused file leaves the Template as it was.
LoadResult LoadTemplateBytes(Template& t, const uint8_t* data, size_t size);

// Loads the file named by store.currentFileName. The hook hears of the file
// when its format was accepted. Neither modified nor currentFileName change.
LoadResult LoadTemplateFile(TemplateStore& store, RecentFileHook* hook);

// The start-up page's import from another template file: every entry of
// tables 2..27 and the largeFonts byte. Table 1 and everything else are not
// read. An entry that fills its field without a terminator is cut to one
// character less. Of a file shorter than the layout, the entries and the
// byte lying beyond its end keep the values they had. A refused file
// changes nothing.
LoadResult ImportPromptTables(const std::string& path, PromptTables& tables, uint8_t& largeFonts);

struct WriteResult {
    bool ok = false;
    std::string error;  // why the file could not be written, when not ok
    std::string warning;  // what the user should know of a file written all the same
};

// Replaces the file at path with the Template, atomically: a temporary file
// in the same folder is written, flushed and renamed over it, so a failure
// leaves the old file as it was. On success modified becomes false and the
// hook hears of the path; on failure nothing changes.
WriteResult WriteTemplateFile(TemplateStore& store, const std::string& path, RecentFileHook* hook);

}  // namespace zemlix
