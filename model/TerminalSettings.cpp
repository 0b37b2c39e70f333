/*
 * Restores terminal settings to their defaults in two scopes: the device part alone, or the whole
 * record, which sets its own fields and then calls the device reset.
 */
#include "model/TerminalSettings.h"

#include <cstring>

#include "model/TextField.h"

namespace zemlix {

void ResetDeviceSettings(TerminalSettings& settings) {
    settings.sendPort = 0;
    ClearTextField(settings.phoneNumber);
    settings.receivePort = 0;
    settings.baudRate = 0;
    settings.backlight = 0;
    settings.backlightTimeout = 2;
    settings.dataClearing = 0;
    settings.recordDisplay = 1;
    settings.recordDisplayTime = 6;
    std::memset(settings.protect, 0, sizeof settings.protect);
    std::memset(settings.password, 0, sizeof settings.password);
    // Only the first 8 reserved bytes, 58..65, belong to the device reset; bytes 66..67 stay.
    std::memset(settings.reserved, 0, 8);
}

void ResetTerminalSettings(TerminalSettings& settings) {
    settings.leadFlag = 1;
    settings.startTarget = 0;
    settings.delimiter1 = ',';
    settings.delimiter2 = 0;
    settings.separateDataFiles = 0;
    ResetDeviceSettings(settings);
    // Runs after ResetDeviceSettings, so all ten reserved bytes end up zeroed.
    std::memset(settings.reserved, 0, sizeof settings.reserved);
    settings.largeFonts = 0;
}

}  // namespace zemlix
