#pragma once
// The program's own settings and the recent-file list, kept in ZEMLIX.ini:
// lines ended by one CR each (no LF): lastFile, downloadVia, receiveVia,
// the port (the stable path of the chosen port, or a port number in files
// that name it so), speedIndex, autoOpenLast, alwaysOnTop, then up to four
// recent files, most recent first. Paths are kept as the file system's bytes.
// The receiveVia line carries " utf-8" after its digit when received data
// is converted; a reader that takes only the digit reads it as before.
#include <string>
#include <string_view>
#include <vector>

#include "model/Template.h"

namespace zemlix {

inline constexpr const char* kPreferencesFileName = "ZEMLIX.ini";
inline constexpr size_t kMaxRecentFiles = 4;
inline constexpr const char* kUtf8DataMark = " utf-8";
inline constexpr size_t kMaxPortPath = 255;
// The largest file the program writes: a path of 255 bytes where the port
// number had at most 3 digits. With the encoding mark only its last CR lies
// beyond what is read, and the last piece ends there anyway.
inline constexpr size_t kMaxPreferencesFileBytes = 1299 + kMaxPortPath - 3;

struct Preferences {
    std::string lastFile = kNoLastFile;
    // The digit fields hold what the file says; a hand-edited file may put
    // values outside the ranges below, and the commands cope with them (a
    // port type other than 0 or 1 does nothing).
    int downloadVia = 0;   // 0 Cradle-IR, 1 IrDA
    int receiveVia = 0;    // 0 Cradle-IR, 1 IrDA
    long comPort = 1;      // 1..255; names the port (COMn) while portPath is empty
    std::string portPath;  // the chosen port's stable path (/dev/serial/by-id/...)
    int speedIndex = 0;    // 0 115200, 1 57600, 2 38400, 3 19200, 4 9600 bps
    int autoOpenLast = 0;  // 0, 1
    int alwaysOnTop = 0;   // 0, 1
    int receivedEncoding = 0;  // received data written as 0 Windows-1250, 1 UTF-8
    std::vector<std::string> recentFiles;  // at most 4, most recent first
};

// Sets every field except recentFiles to its default.
void ResetPreferenceFields(Preferences& preferences);

// Reads the file's bytes (at most the first kMaxPreferencesFileBytes are
// used) into the preferences. A port line that begins with '/' is a path;
// otherwise its leading number is comPort. No bytes: every field but recentFiles gets its default.
// Runs of CR count as one separator.
void ParsePreferences(std::string_view bytes, Preferences& preferences);

// The file's bytes as WritePreferences writes them.
std::string FormatPreferences(const Preferences& preferences);

// ReadPreferences: a missing or empty file gives the defaults (recentFiles
// stays as it was); nothing is reported.
void ReadPreferences(const std::string& path, Preferences& preferences);

// WritePreferences replaces the file atomically (a temporary file in the
// same folder, flushed, renamed over it). False when it could not be
// written; the old file is then left as it was. Callers do not report it.
bool WritePreferences(const std::string& path, const Preferences& preferences);

// The port the transfers open: portPath, else "COMn" of comPort.
std::string PreferredPort(const Preferences& preferences);

// The list step of AddRecentFile: lastFile := path, path moves (or enters)
// at the top, a full list loses its oldest entry.
void PutRecentFile(Preferences& preferences, const std::string& path);

}  // namespace zemlix
