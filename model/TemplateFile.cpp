/*
 * Moves the Template between memory and its file as a raw copy of its bytes. A load checks the
 * signature, then copies everything after it over the Template. LoadTemplateFile and
 * WriteTemplateFile add file access and tell the RecentFileHook only of files accepted or written.
 * Only a successful write clears the store's modified flag. ImportPromptTables reads the same
 * layout but takes only prompt-table entries and the largeFonts byte.
 */
#include "model/TemplateFile.h"

#include <cstring>

#include "base/FileReplacement.h"
#include "base/UserFile.h"
#include "model/TextField.h"

namespace zemlix {

std::vector<uint8_t> SerialiseTemplate(const Template& t) {
    // The buffer is zero-filled at the file's size before the copy, so the 100 bytes past
    // sizeof(Template) (18942 less 18842) stay zero.
    std::vector<uint8_t> bytes(kTemplateFileSize, 0);
    std::memcpy(bytes.data(), &t, sizeof t);
    return bytes;
}

bool TemplateSignatureMatches(const uint8_t* data, size_t size) {
    // The minus one leaves out the signature array's terminating NUL, so only its characters are
    // compared; a shorter buffer never matches.
    const size_t length = sizeof kTemplateSignature - 1;
    return size >= length && std::memcmp(data, kTemplateSignature, length) == 0;
}

LoadResult LoadTemplateBytes(Template& t, const uint8_t* data, size_t size) {
    // A short file would load only part of the members over whatever the
    // Template held before, so it is refused like a wrong signature.
    if (!TemplateSignatureMatches(data, size) || size < kTemplateLayoutSize) {
        return {LoadStatus::FormatRefused, kFormatErrorText};
    }
    // The signature member itself is not read: the Template keeps its own.
    const size_t from = offsetof(Template, reservedWord);
    std::memcpy(reinterpret_cast<uint8_t*>(&t) + from, data + from, kTemplateLayoutSize - from);
    // Any stored value above 1, say 5, becomes 1, so the flag leaves a load as 0 or 1.
    if (t.terminalSettings.leadFlag > 1) t.terminalSettings.leadFlag = 1;
    return {LoadStatus::Loaded, 0};
}


LoadResult LoadTemplateFile(TemplateStore& store, RecentFileHook* hook) {
    std::string bytes;
    int error = 0;
    if (!ReadRegularFile(store.currentFileName, kTemplateLayoutSize, bytes, error)) {
        return {LoadStatus::CannotOpen, 0, error};
    }
    const LoadResult result =
        LoadTemplateBytes(store.tmpl, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // A refused file never reaches the hook, so it does not enter the recent list.
    if (result.status == LoadStatus::Loaded && hook != nullptr) hook->AddRecentFile(store.currentFileName);
    return result;
}

LoadResult ImportPromptTables(const std::string& path, PromptTables& tables, uint8_t& largeFonts) {
    std::string text;
    int error = 0;
    if (!ReadRegularFile(path, kTemplateLayoutSize, text, error)) return {LoadStatus::CannotOpen, 0, error};
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    if (!TemplateSignatureMatches(bytes.data(), bytes.size())) return {LoadStatus::FormatRefused, kFormatErrorText};
    const size_t prompts = offsetof(Template, prompts);
    for (int table = 2; table <= kPromptTableCount; ++table) {
        const PromptTableInfo& info = PromptTable(table);
        for (int slot = 0; slot < info.slots; ++slot) {
            const size_t at = prompts + info.offset + slot * info.width;
            // An entry reaching past the end of a short file is skipped whole and keeps its old
            // bytes, rather than taking a partial copy.
            if (at + info.width > bytes.size()) continue;
            uint8_t* entry = PromptSlot(tables, table, slot);
            std::memcpy(entry, bytes.data() + at, info.width);
            // An entry with no terminator within its width has its last byte zeroed: a 20-byte
            // field holding 20 characters keeps 19.
            if (TextFieldLength(entry, info.width) == info.width) entry[info.width - 1] = 0;
        }
    }
    const size_t large = offsetof(Template, terminalSettings) + offsetof(TerminalSettings, largeFonts);
    if (large < bytes.size()) largeFonts = bytes[large];
    return {LoadStatus::Loaded, 0};
}

WriteResult WriteTemplateFile(TemplateStore& store, const std::string& path, RecentFileHook* hook) {
    const std::vector<uint8_t> bytes = SerialiseTemplate(store.tmpl);
    WriteResult result;
    result.ok = WriteFileAtomically(path, bytes.data(), bytes.size(), result.error, &result.warning);
    if (!result.ok) return result;
    // Cleared only after the write succeeded; a written file may still carry a warning.
    store.modified = false;
    if (hook != nullptr) hook->AddRecentFile(path);
    return result;
}

}  // namespace zemlix
