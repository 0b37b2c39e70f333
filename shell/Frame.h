#pragma once
// What the commands ask of the main window. The desktop program implements
// it with Qt; tests use a scripted fake. Dialogs run modally through
// DialogRunner::RunDialog (the generic dialog view).
#include <string>
#include <vector>

#include "shell/CommandMenu.h"
#include "shell/WindowPosition.h"
#include "base/Dialog.h"

namespace zemlix {

class EditorSheet;

inline constexpr int kMainWindowX = 300;
inline constexpr int kMainWindowY = 50;
inline constexpr int kMainWindowWidth = 210;
inline constexpr int kMainWindowHeight = 464;

class Frame : public DialogRunner {
public:
    // Places the main window, 210 x 464, at (x, y); above other windows when
    // topmost, otherwise not. A position off every screen gives way to the
    // default one.
    virtual void PlaceWindow(int x, int y, bool topmost) = 0;
    // The same at the window's current position.
    virtual void SetTopmost(bool topmost) = 0;
    // Where the window is now.
    virtual WindowPosition Position() const = 0;
    // Runs the editor sheet modally (see editor/EditorSheet.h for what the
    // view calls on it); returns when the sheet is closed.
    virtual void RunEditor(EditorSheet& sheet) = 0;
    // Replaces the command menu the face shows with `menu` (CommandMenu with
    // the recent files in place).
    virtual void SetCommandMenu(const std::vector<MenuItem>& menu) = 0;
    // Runs `command` through DispatchCommand once the current key press has
    // been handled completely.
    virtual void PostCommand(int command) = 0;
    // Ends the current key press: the face drops its key-held state and the
    // mouse capture (a message box has taken the pointer).
    virtual void ReleasePointer() = 0;
    // Destroys the main window and ends the program with exit code 0.
    virtual void CloseWindow() = 0;
    // The title the desktop shows for the main window (WindowTitle).
    virtual void ShowTitle(const std::string& title) = 0;
};

}  // namespace zemlix
