#pragma once
// The command menu of the terminal face (resource name PopMenuT650): the
// commands in order with their separators, and the recent files inserted
// before "O &aplikaci...". The view renders it as it is; a text after a TAB
// is the accelerator shown at the right.
#include <string>
#include <vector>

namespace zemlix {

enum Command : int {
    kCommandNew = 1010,
    kCommandOpen = 1020,
    kCommandSave = 1030,
    kCommandSaveAs = 1040,
    kCommandExit = 1090,
    kCommandEdit = 2000,
    kCommandPreferences = 2100,
    kCommandDownloadTemplate = 3020,
    kCommandReceiveData = 3030,
    kCommandDownloadLookup = 3040,
    kCommandRecentFirst = 3300,
    kCommandRecentLast = 3309,
    kCommandAbout = 9030,
};

struct MenuItem {
    int command = 0;   // 0: a separator
    std::string text;  // UTF-8; '&' marks the mnemonic
};

// Position of the first recent entry: after the nine commands from "&Nový"
// to "Přijmout &data" and their three separators.
inline constexpr int kRecentMenuPosition = 12;

// The text of recent entry k (0-based): the path itself when it has at most
// 27 characters, otherwise "&<k+1>:  " + its first 7 characters + "..." +
// its last 12 characters (27 characters in all).
std::string RecentMenuEntryText(int k, const std::string& path);

// The items inserted at kRecentMenuPosition: one entry per recent file with
// command 3300 + k, then a separator when there is at least one.
std::vector<MenuItem> RecentMenuEntries(const std::vector<std::string>& recentFiles);

// The whole menu with the recent entries in place.
std::vector<MenuItem> CommandMenu(const std::vector<std::string>& recentFiles);

}  // namespace zemlix
