#pragma once
// A scripted Frame for tests of the commands: records what the
// main window was asked to do and plays the user's part in the editor sheet
// and in dialogs from queues of actions the test fills.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "FakeRunner.h"
#include "editor/EditorSheet.h"
#include "editor/FormPage.h"
#include "shell/CommandMenu.h"
#include "shell/Frame.h"

namespace zemlix::testing {

class FakeFrame : public Frame {
public:
    // What the user does in the next editor sheet; unscripted sheets are
    // looked at (page 1 shown) and cancelled.
    std::deque<std::function<void(EditorSheet&)>> editorActions;
    // Dialogs are played by a FakeRunner: what the user does in the next
    // dialog, after it opened, and the names of the dialogs run.
    FakeRunner runner;
    std::deque<std::function<void(Dialog&)>>& dialogActions = runner.dialogActions;
    std::vector<std::string>& dialogsRun = runner.dialogsRun;

    std::vector<std::string> placements;   // "300,50 topmost", "here not-topmost"
    std::vector<std::string> editorCaptions;
    std::vector<MenuItem> recentEntries;
    std::vector<int> postedCommands;
    std::vector<std::string> titles;
    bool closed = false;

    WindowPosition position{kMainWindowX, kMainWindowY};

    void PlaceWindow(int x, int y, bool topmost) override {
        position = {x, y};
        placements.push_back(std::to_string(x) + "," + std::to_string(y) + (topmost ? " topmost" : " not-topmost"));
    }
    void SetTopmost(bool topmost) override { placements.push_back(topmost ? "here topmost" : "here not-topmost"); }
    WindowPosition Position() const override { return position; }

    void RunEditor(EditorSheet& sheet) override {
        editorCaptions.push_back(sheet.Caption());
        sheet.ShowPage(0);
        if (editorActions.empty()) {
            sheet.Cancel();
            return;
        }
        auto action = std::move(editorActions.front());
        editorActions.pop_front();
        action(sheet);
    }

    int RunDialog(Dialog& dialog) override { return runner.RunDialog(dialog); }

    // The recent entries are what the command menu holds beyond the fixed commands.
    void SetCommandMenu(const std::vector<MenuItem>& menu) override {
        const size_t fixed = CommandMenu({}).size();
        recentEntries.assign(menu.begin() + kRecentMenuPosition, menu.end() - (fixed - kRecentMenuPosition));
    }
    void PostCommand(int command) override { postedCommands.push_back(command); }
    void ReleasePointer() override {}
    void CloseWindow() override { closed = true; }
    void ShowTitle(const std::string& title) override { titles.push_back(title); }
};

}  // namespace zemlix::testing
