#pragma once
// A scripted DialogRunner for tests: plays the user's part in each dialog
// run through it, from a queue of actions the test fills.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/Dialog.h"

namespace zemlix::testing {

class FakeRunner : public DialogRunner {
public:
    // What the user does in the next dialog, after it opened. A dialog still
    // open afterwards fails the test.
    std::deque<std::function<void(Dialog&)>> dialogActions;
    std::vector<std::string> dialogsRun;  // template names

    int RunDialog(Dialog& dialog) override {
        dialogsRun.push_back(dialog.Template().name);
        dialog.Open();
        if (dialogActions.empty()) {
            ADD_FAILURE() << "unscripted dialog " << dialog.Template().name;
            return 0;
        }
        auto action = std::move(dialogActions.front());
        dialogActions.pop_front();
        action(dialog);
        EXPECT_TRUE(dialog.Ended()) << dialog.Template().name << " left open";
        return dialog.Result();
    }
};

}  // namespace zemlix::testing
