#pragma once
// The terminal as a device: start target, record delimiters, ports and speed,
// backlight, data clearing, record display, password and what it protects,
// and the large-font option of the terminal's own texts.
#include <cstddef>
#include <cstdint>

namespace zemlix {

struct TerminalSettings {
    uint8_t leadFlag;           // 0 or 1; a larger value read from a file becomes 1
    uint8_t startTarget;        // 0 form 1, 1 menu 1
    uint8_t delimiter1;         // record field delimiters, 0 none
    uint8_t delimiter2;
    uint8_t separateDataFiles;
    uint8_t sendPort;           // 0 Cradle-IR, 1 IrDA, 2 Modem
    uint8_t phoneNumber[21];
    uint8_t receivePort;        // 0 Cradle-IR, 1 IrDA, 2 Modem
    uint8_t baudRate;           // 0 115200, 1 57600, 2 38400, 3 19200, 4 9600
    uint8_t backlight;          // 0 off, 1 on
    uint8_t backlightTimeout;   // tens of seconds, 1..9
    uint8_t dataClearing;       // 0 by hand, 1 after sending
    uint8_t recordDisplay;      // 0 no prompt, 1 record count, 2 record
    uint8_t recordDisplayTime;  // tenths of a second, 0 until a key
    uint8_t protect[12];        // 1 = the function asks for the password
    uint8_t password[12];       // at most 10 characters
    uint8_t reserved[10];       // bytes 58..67, zeroed by the reset
    uint8_t largeFonts;
    uint8_t reservedTail[199];  // bytes 69..267, never written
};

static_assert(sizeof(TerminalSettings) == 268, "TerminalSettings is 268 bytes");
static_assert(offsetof(TerminalSettings, separateDataFiles) == 4, "layout");
static_assert(offsetof(TerminalSettings, sendPort) == 5, "layout");
static_assert(offsetof(TerminalSettings, phoneNumber) == 6, "layout");
static_assert(offsetof(TerminalSettings, receivePort) == 27, "layout");
static_assert(offsetof(TerminalSettings, baudRate) == 28, "layout");
static_assert(offsetof(TerminalSettings, backlight) == 29, "layout");
static_assert(offsetof(TerminalSettings, backlightTimeout) == 30, "layout");
static_assert(offsetof(TerminalSettings, dataClearing) == 31, "layout");
static_assert(offsetof(TerminalSettings, recordDisplay) == 32, "layout");
static_assert(offsetof(TerminalSettings, recordDisplayTime) == 33, "layout");
static_assert(offsetof(TerminalSettings, protect) == 34, "layout");
static_assert(offsetof(TerminalSettings, password) == 46, "layout");
static_assert(offsetof(TerminalSettings, reserved) == 58, "layout");
static_assert(offsetof(TerminalSettings, largeFonts) == 68, "layout");
static_assert(offsetof(TerminalSettings, reservedTail) == 69, "layout");

// The terminal takes a password of at most 10 letters A-Z, a-z and digits.
constexpr size_t kPasswordLength = 10;
inline bool PasswordCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The defaults of the device settings, bytes 5..65 (the settings page's
// Reset): ports, speed, backlight, clearing, record display, the protection
// flags, the password and the reserved bytes 58..65; phoneNumber emptied by
// its first byte.
void ResetDeviceSettings(TerminalSettings& settings);

// The defaults; phoneNumber emptied by its first byte, protect, password and
// reserved zeroed; bytes 7..26 and reservedTail kept.
void ResetTerminalSettings(TerminalSettings& settings);

}  // namespace zemlix
