/*
 * Builds the command menu as a flat list in which an item with command 0 and empty text is a
 * separator. CommandMenu takes the fixed commands and splices in the RecentMenuEntries items at
 * kRecentMenuPosition. Each recent entry gets a consecutive command from kCmdRecentFirst and a
 * label from RecentMenuEntryText, which counts and cuts the path by UTF-8 characters through
 * CharacterStarts.
 */
#include "shell/CommandMenu.h"

#include "base/MessageText.h"

namespace zemlix {

namespace {

// Byte offsets of the characters of a UTF-8 text; a stray byte counts as a
// character of its own, so any path can be cut without breaking a character.
std::vector<size_t> CharacterStarts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size();) {
        starts.push_back(i);
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte sets the expected length: 0xxxxxxx is 1 byte, 110xxxxx is 2, 1110xxxx is 3
        // and 11110xxx is 4. A continuation byte or invalid lead byte is a one-byte character.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        size_t j = 1;
        while (j < length && i + j < text.size() && (static_cast<unsigned char>(text[i + j]) & 0xC0) == 0x80) ++j;
        i += j;
    }
    return starts;
}

}  // namespace

std::string RecentMenuEntryText(int k, const std::string& path) {
    const std::vector<size_t> starts = CharacterStarts(path);
    const size_t count = starts.size();
    if (count <= 27) return path;
    // starts[7] is where the 8th character begins, so the head is 7 characters, and starts[count -
    // 12] keeps the last 12. Both are in range because count is at least 28. For k = 0 and a
    // 40-character path the text is "&1:  " + characters 1–7 + "..." + characters 29–40.
    return "&" + std::to_string(k + 1) + ":  " + path.substr(0, starts[7]) + "..." + path.substr(starts[count - 12]);
}

std::vector<MenuItem> RecentMenuEntries(const std::vector<std::string>& recentFiles) {
    std::vector<MenuItem> items;
    for (size_t k = 0; k < recentFiles.size(); ++k)
        items.push_back({kCmdRecentFirst + static_cast<int>(k), RecentMenuEntryText(static_cast<int>(k), recentFiles[k])});
    // The separator follows real entries only, so with no recent files nothing is inserted.
    if (!items.empty()) items.push_back({0, ""});
    return items;
}

std::vector<MenuItem> CommandMenu(const std::vector<std::string>& recentFiles) {
    std::vector<MenuItem> menu = {
        {kCmdNew, "&Nový\tCtrl+N"},
        {kCmdOpen, "&Otevřít...\t    "},
        {kCmdSave, "&Uložit\tCtrl+S"},
        {kCmdSaveAs, "Uložit &jako...\tCtrl+Shift+S"},
        {kCmdExportPicture, "&Exportovat obrázek aplikace…"},
        {0, ""},
        {kCmdEdit, "Up&ravit\tCtrl+E"},
        {kCmdPreferences, "&Preference..."},
        {0, ""},
        {kCmdDownloadTemplate, "&Nahrát šablonu"},
        {kCmdDownloadMany, "Nahrát na &více terminálů…"},
        {kCmdDownloadLookup, "Nahrát &lookup soubor"},
        {kCmdReceiveData, "Přijmout &data"},
        {kCmdViewData, MessageText(12712)},
        {0, ""},
        {kCmdHelp, "Nápo&věda\tF1"},
        {kCmdAbout, "O &aplikaci..."},
        {kCmdExit, "&Konec\tCtrl+Q"},
    };
    const std::vector<MenuItem> recent = RecentMenuEntries(recentFiles);
    // Index 15 is the item right after the third separator, so the recent entries land just before
    // "Nápo&věda". Editing the list above moves this place.
    menu.insert(menu.begin() + kRecentMenuPosition, recent.begin(), recent.end());
    return menu;
}

}  // namespace zemlix
