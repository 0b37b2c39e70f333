/*
 * Reads and writes the settings file as CR-ended lines and keeps the recent-file list.
 * ParsePreferences resets the fields, splits the bytes at CR and fills the fields by position.
 * FormatPreferences writes the same positions back, so the two must change together.
 * ReadPreferences and WritePreferences add the file access around them.
 */
#include "shell/Preferences.h"

#include <algorithm>
#include <climits>

#include "base/DecimalNumber.h"
#include "base/FileReplacement.h"
#include "base/UserFile.h"
#include "link/SerialPort.h"

namespace zemlix {

void ResetPreferenceFields(Preferences& preferences) {
    // recentFiles is moved out around the reset so it survives the assignment of a default
    // Preferences.
    std::vector<std::string> recent = std::move(preferences.recentFiles);
    preferences = Preferences{};
    preferences.recentFiles = std::move(recent);
}

namespace {

std::vector<std::string> SplitAtCr(std::string_view bytes) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\r', start);
        if (end == std::string_view::npos) end = bytes.size();
        // Empty pieces are skipped: "a\r\r\rb" gives {"a", "b"}, and a trailing CR adds nothing.
        if (end > start) pieces.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// SplitAtCr never yields an empty piece, so piece[0] exists. A non-digit byte gives a value
// outside 0..9, which is kept as it is.
int Digit(const std::string& piece) { return static_cast<unsigned char>(piece[0]) - 0x30; }

}  // namespace

void ParsePreferences(std::string_view bytes, Preferences& preferences) {
    ResetPreferenceFields(preferences);
    if (bytes.empty()) return;
    const std::vector<std::string> pieces = SplitAtCr(bytes.substr(0, kMaxPreferencesFileBytes));
    const size_t n = pieces.size();
    if (n > 0) preferences.lastFile = pieces[0];
    if (n > 1) preferences.downloadVia = Digit(pieces[1]);
    if (n > 2) preferences.receiveVia = Digit(pieces[2]);
    // The mark follows the digit: for "1 utf-8", substr(1) is " utf-8", which sets encoding 1. A
    // piece of just "1" gives 0.
    if (n > 2) preferences.receivedEncoding = pieces[2].substr(1) == kUtf8DataMark ? 1 : 0;
    if (n > 3 && pieces[3][0] == '/') preferences.portPath = pieces[3].substr(0, kMaxPortPath);
    else if (n > 3) preferences.comPort = LeadingNumber(pieces[3], LONG_MAX);
    if (n > 4) preferences.speedIndex = Digit(pieces[4]);
    if (n > 5) preferences.autoOpenLast = Digit(pieces[5]);
    if (n > 6) preferences.alwaysOnTop = Digit(pieces[6]);
    // Whenever there are bytes, the list is rebuilt from the pieces after the seventh, at most
    // four of them. It replaces the list in memory even when no pieces remain.
    preferences.recentFiles.clear();
    for (size_t i = 7; i < n && preferences.recentFiles.size() < kMaxRecentFiles; ++i)
        preferences.recentFiles.push_back(pieces[i]);
}

std::string FormatPreferences(const Preferences& preferences) {
    // Each value is written as one character, so only 0..9 read back unchanged through Digit.
    auto digit = [](int value) { return std::string(1, static_cast<char>(0x30 + value)); };
    std::string out;
    out += preferences.lastFile + '\r';
    out += digit(preferences.downloadVia) + '\r';
    out += digit(preferences.receiveVia) + (preferences.receivedEncoding == 1 ? kUtf8DataMark : "") + '\r';
    out += (preferences.portPath.empty() ? std::to_string(preferences.comPort) : preferences.portPath) + '\r';
    out += digit(preferences.speedIndex) + '\r';
    out += digit(preferences.autoOpenLast) + '\r';
    out += digit(preferences.alwaysOnTop) + '\r';
    for (const std::string& path : preferences.recentFiles)
        if (!path.empty()) out += path + '\r';
    return out;
}

void ReadPreferences(const std::string& path, Preferences& preferences) {
    // A file that cannot be read, or is no regular file, counts as missing.
    std::string bytes;
    int error = 0;
    // The read error is ignored: a failed read parses as no bytes, which gives the defaults and
    // keeps recentFiles.
    if (!ReadRegularFile(path, kMaxPreferencesFileBytes, bytes, error)) bytes.clear();
    ParsePreferences(bytes, preferences);
}

bool WritePreferences(const std::string& path, const Preferences& preferences) {
    const std::string bytes = FormatPreferences(preferences);
    std::string error;
    return WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
}

std::string PreferredPort(const Preferences& preferences) {
    return preferences.portPath.empty() ? ComPortName(preferences.comPort) : preferences.portPath;
}

void PutRecentFile(Preferences& preferences, const std::string& path) {
    preferences.lastFile = path;
    std::vector<std::string>& list = preferences.recentFiles;
    auto found = std::find(list.begin(), list.end(), path);
    if (found != list.end()) list.erase(found);
    list.insert(list.begin(), path);
    // Example: putting C into {A, B, C, D} gives {C, A, B, D}, and putting E then gives {E, C, A,
    // B} after the cut.
    if (list.size() > kMaxRecentFiles) list.resize(kMaxRecentFiles);
}

}  // namespace zemlix
