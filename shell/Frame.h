#pragma once
// What the commands ask of the main window. The desktop program implements
// it with Qt; tests use a scripted fake. Dialogs run modally through
// DialogRunner::RunDialog (the generic dialog view).
#include <vector>

#include "shell/CommandMenu.h"
#include "shell/Dialog.h"

namespace zemlix {

class EditorSheet;

inline constexpr int kMainWindowX = 300;
inline constexpr int kMainWindowY = 50;
inline constexpr int kMainWindowWidth = 210;
inline constexpr int kMainWindowHeight = 464;

class Frame : public DialogRunner {
public:
    // Places the main window, 210 x 464, at (x, y); above other windows when
    // topmost, otherwise not.
    virtual void PlaceWindow(int x, int y, bool topmost) = 0;
    // The same at the window's current position.
    virtual void SetTopmost(bool topmost) = 0;
    // Runs the editor sheet modally (see editor/EditorSheet.h for what the
    // view calls on it); returns when the sheet is closed.
    virtual void RunEditor(EditorSheet& sheet) = 0;
    // Replaces the recent-file entries of the command menu with `entries`
    // (inserted at kRecentMenuPosition; the trailing separator included).
    virtual void SetRecentMenuEntries(const std::vector<MenuItem>& entries) = 0;
    // Destroys the main window and ends the program with exit code 0.
    virtual void CloseWindow() = 0;
};

}  // namespace zemlix
