#pragma once
// What the core asks of the desktop: message boxes, file dialogs, the
// transfer progress window, the counter window and the viewer. The Qt layer
// implements it; tests use a scripted fake that records what was shown.
// All texts are UTF-8.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zemlix {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageIcon { None, Warning, Information, Question, Error };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };

// The questions the program asks, named so that a caller without a user
// (the command-line program, a test) answers by identity, never by wording.
enum class Question { None, SaveChanges, ReplaceFile, RetryDownload, ViewReceivedData };

struct MessageRequest {
    std::string caption;
    std::string text;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    int textNumber = 0;               // the numbered text shown (MessageText), 0 for none
    Question question = Question::None;
};

struct FileFilter {
    std::string label;    // "Šablony (*.ZMX)"
    std::string pattern;  // "*.ZMX"; several patterns separated by ';'
};

struct FileDialogRequest {
    std::string title;                 // empty: the platform's default title
    std::vector<FileFilter> filters;
    std::string defaultExtension;      // without the dot, appended when the name has none
    std::string initialPath;           // folder or file to start in
    bool confirmOverwrite = true;      // save dialogs only
};

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    virtual MessageAnswer ShowMessageBox(const MessageRequest& request) = 0;

    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) = 0;

    // The transfer progress window: opened, moved, closed by the link.
    virtual void ProgressOpen(const std::string& caption, const std::string& text, int range) = 0;
    virtual void ProgressSet(int position) = 0;
    virtual void ProgressClose() = 0;

    // The record counter shown while data arrives; Remove takes it off the screen.
    virtual void CounterShow(long count) = 0;
    virtual void CounterRemove() = 0;

    // Shows a file in the desktop's viewer; the path is passed as one argument.
    virtual void OpenInViewer(const std::string& path) = 0;

    // Shows received records: the desktop's table window, else the viewer.
    virtual void ShowReceivedData(const std::string& path) { OpenInViewer(path); }
};

}  // namespace zemlix
