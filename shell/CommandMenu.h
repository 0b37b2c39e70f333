#pragma once
// The command menu of the terminal face (resource name PopMenuT650): the
// commands in order with their separators, and the recent files inserted
// before "Nápo&věda" and "O &aplikaci...". The view renders it as it is; a text after a TAB
// is the accelerator shown at the right.
#include <string>
#include <vector>

#include "base/Commands.h"

namespace zemlix {

// Position of the first recent entry: after the twelve commands from "&Nový"
// to "Zobrazit data…" and their three separators.
inline constexpr int kRecentMenuPosition = 15;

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
