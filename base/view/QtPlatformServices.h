#pragma once
// The platform services on Qt: message boxes, file dialogs, the progress
// window, the record counter and the viewer. Every call may come from a
// worker thread running a transfer; it is then carried out on the
// user-interface thread while the worker waits, except the progress and
// counter updates: those the worker only posts, at most one at a time with
// the latest value, so a fast transfer never waits for the screen.
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

#include "base/PlatformServices.h"
#include "base/view/CounterDisplay.h"
#include "base/view/ProgressDialog.h"

class QWidget;

namespace zemlix {

class QtPlatformServices : public PlatformServices {
public:
    // `mainWindow` owns the boxes when no other window of the program is active.
    explicit QtPlatformServices(QWidget* mainWindow);
    ~QtPlatformServices() override;

    MessageAnswer ShowMessageBox(const MessageRequest& request) override;
    std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
    void ProgressOpen(const std::string& caption, const std::string& text, int range) override;
    void ProgressSet(int position) override;
    void ProgressClose() override;
    void CounterShow(long count) override;
    void CounterRemove() override;
    void OpenInViewer(const std::string& path) override;
    void ShowReceivedData(const std::string& path) override;

    // Starts the desktop's viewer with the absolute path as its one argument;
    // replaced by tests.
    std::function<void(const QString& absolutePath)> launchViewer;

    // Shows received records in the program's table window; set by the
    // program, which knows the template. Unset: the viewer shows the file.
    std::function<void(const std::string& path)> showReceivedData;

    // Called on the user-interface thread when the user asks a running
    // transfer to stop (Cancel or Esc in the progress window or the counter).
    std::function<void()> cancelTransfer;

    ProgressDialog* progress() const { return progress_; }
    CounterDisplay* counter() const { return counter_; }

private:
    QWidget* Owner() const;
    void CancelTransfer();
    // Applies the latest posted position and count.
    void ShowPostedProgress();
    void ShowPostedCount();
    std::optional<std::string> RunFileDialog(bool save, const FileDialogRequest& request);

    QWidget* mainWindow_;
    QPointer<ProgressDialog> progress_;
    QPointer<CounterDisplay> counter_;
    // Posted updates run on this object, so none outlives the services.
    QObject updates_;
    std::atomic<int> postedPosition_{0};
    std::atomic<bool> positionPending_{false};
    int lastPosition_ = -1;  // the worker's: the last position posted
    std::atomic<long> postedCount_{0};
    std::atomic<bool> countPending_{false};
};

// The Qt filter text of one file type: its label and its patterns, each also
// in lower case so that names like "data.txt" are listed on Linux too.
QString QtFilterText(const FileFilter& filter);

}  // namespace zemlix
