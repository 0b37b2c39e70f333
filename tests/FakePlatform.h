#pragma once
// A scripted PlatformServices for tests: records everything the core shows
// and answers questions and file dialogs from queues the test fills.
// A question or dialog the script did not expect fails the test; a box with
// only an OK button needs no script and answers Ok.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "base/PlatformServices.h"

namespace zemlix::testing {

using ShownMessage = MessageRequest;

struct FileDialogCall {
    bool save;  // false: open dialog
    FileDialogRequest request;
};

class FakePlatform : public PlatformServices {
public:
    // Scripts, consumed front first.
    std::deque<MessageAnswer> answers;
    std::deque<std::optional<std::string>> chosenFiles;  // nullopt: the user cancels

    // What was shown, in order.
    std::vector<ShownMessage> messages;
    std::vector<FileDialogCall> fileDialogs;
    std::vector<std::string> progress;  // "open CAPTION|TEXT|RANGE", "set N", "close"
    std::vector<long> counterShown;
    int counterRemoved = 0;
    std::vector<std::string> viewerPaths;
    std::vector<std::string> receivedDataPaths;  // shown as a table

    MessageAnswer ShowMessageBox(const MessageRequest& request) override {
        messages.push_back(request);
        if (request.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
        if (answers.empty()) {
            ADD_FAILURE() << "unscripted question: " << request.caption << " / " << request.text;
            return MessageAnswer::Cancel;
        }
        MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override {
        return FileDialog(false, request);
    }
    std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override {
        return FileDialog(true, request);
    }

    void ProgressOpen(const std::string& caption, const std::string& text, int range) override {
        progress.push_back("open " + caption + "|" + text + "|" + std::to_string(range));
    }
    void ProgressSet(int position) override { progress.push_back("set " + std::to_string(position)); }
    void ProgressClose() override { progress.push_back("close"); }

    void CounterShow(long count) override { counterShown.push_back(count); }
    void CounterRemove() override { ++counterRemoved; }

    void OpenInViewer(const std::string& path) override { viewerPaths.push_back(path); }
    void ShowReceivedData(const std::string& path) override { receivedDataPaths.push_back(path); }

    // The texts of the messages shown so far, for compact expectations.
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const ShownMessage& m : messages) texts.push_back(m.text);
        return texts;
    }

private:
    std::optional<std::string> FileDialog(bool save, const FileDialogRequest& request) {
        fileDialogs.push_back({save, request});
        if (chosenFiles.empty()) {
            ADD_FAILURE() << "unscripted file dialog: " << request.title;
            return std::nullopt;
        }
        std::optional<std::string> chosen = chosenFiles.front();
        chosenFiles.pop_front();
        return chosen;
    }
};

}  // namespace zemlix::testing
