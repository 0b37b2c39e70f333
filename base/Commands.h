#pragma once
// The program's command numbers, as the command menu, the accelerators and
// the simulator (which asks for New) send them, and one entry of a command
// menu as the views render it.
#include <string>

namespace zemlix {

enum Command : int {
    kCmdNew = 1010,
    kCmdOpen = 1020,
    kCmdSave = 1030,
    kCmdSaveAs = 1040,
    kCmdExit = 1090,
    kCmdEdit = 2000,
    kCmdPreferences = 2100,
    kCmdDownloadTemplate = 3020,
    kCmdReceiveData = 3030,
    kCmdDownloadLookup = 3040,
    kCmdDownloadMany = 3050,   // the template to several terminals at once
    kCmdViewData = 3060,
    kCmdExportPicture = 3070,
    kCmdRecentFirst = 3300,
    kCmdRecentLast = 3309,
    kCmdHelp = 9010,
    kCmdAbout = 9030,
};

struct MenuItem {
    int command = 0;   // 0: a separator
    std::string text;  // UTF-8; '&' marks the mnemonic
};

}  // namespace zemlix
