/*
 * Carries out the platform services on Qt. Message boxes and file dialogs are built and run
 * modally inside RunOnGuiThread, owned by the active modal window, else the active window, else
 * the main window. The progress window and the record counter are created when first needed and
 * held through QPointer, so a deleted window reads as null, and a Cancel from either goes to
 * cancelTransfer. Position and count updates are stored in atomics and posted as a single queued
 * call on updates_. A call already on the thread of updates_ applies the value at once.
 */
#include "base/view/QtPlatformServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QUrl>

#include "base/view/CounterDisplay.h"
#include "base/view/GuiThread.h"
#include "base/view/ProgressDialog.h"

namespace zemlix {
namespace {

// Every text in the platform-neutral requests arrives as UTF-8 and becomes a QString here.
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// One button of a message box: the Qt button it is added as, the answer returned when it is
// clicked, and the UTF-8 label that replaces Qt's own text.
struct BoxButton {
    QMessageBox::StandardButton button;
    MessageAnswer answer;
    const char* text;
};

// The buttons of each choice, in their order on the box; ShowMessageBox makes the first one the
// default. A value outside the switch falls back to a lone OK.
std::vector<BoxButton> ButtonsOf(MessageButtons buttons) {
    const BoxButton ok{QMessageBox::Ok, MessageAnswer::Ok, "OK"};
    const BoxButton cancel{QMessageBox::Cancel, MessageAnswer::Cancel, "Storno"};
    const BoxButton yes{QMessageBox::Yes, MessageAnswer::Yes, "&Ano"};
    const BoxButton no{QMessageBox::No, MessageAnswer::No, "&Ne"};
    const BoxButton retry{QMessageBox::Retry, MessageAnswer::Retry, "&Opakovat"};
    switch (buttons) {
        case MessageButtons::Ok: return {ok};
        case MessageButtons::OkCancel: return {ok, cancel};
        case MessageButtons::YesNo: return {yes, no};
        case MessageButtons::YesNoCancel: return {yes, no, cancel};
        case MessageButtons::RetryCancel: return {retry, cancel};
    }
    return {ok};
}

// The answer of a box closed without a button: its Cancel, else its No.
MessageAnswer DismissedAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok: return MessageAnswer::Ok;
        case MessageButtons::YesNo: return MessageAnswer::No;
        // OkCancel, YesNoCancel and RetryCancel all carry a Cancel button, so they land here.
        default: return MessageAnswer::Cancel;
    }
}

// Error maps to Critical; None, or any value outside the switch, maps to NoIcon.
QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::Error: return QMessageBox::Critical;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The default launchViewer: xdg-open is tried first, and only when that process cannot be started
// do the desktop services open the path as a file URL.
void StartViewer(const QString& absolutePath) {
    // No shell in between: the path is one argument, whatever it contains.
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {absolutePath}))
        QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath));
}

}  // namespace

QString QtFilterText(const FileFilter& filter) {
    QStringList patterns;
    // Each trimmed pattern is followed by its lower-case form when it differs, and
    // removeDuplicates drops a form already listed, so "*.TXT;*.txt" yields "*.TXT" and "*.txt"
    // once each.
    for (const QString& pattern : Q(filter.pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        patterns << pattern.trimmed();
        if (pattern.trimmed().toLower() != pattern.trimmed()) patterns << pattern.trimmed().toLower();
    }
    patterns.removeDuplicates();
    // The label's own "(*.ZMX)" or "{*.TXT}" gives way to the full list, so
    // the patterns show once.
    QString label = Q(filter.label);
    for (const char* group : {" (", " {"}) {
        const qsizetype at = label.lastIndexOf(QLatin1String(group));
        // A group is cut only when it is the last of its kind, starts after the first character
        // and the label ends with its closing bracket, so "Data (*.ZMX)" becomes "Data".
        if (at > 0 && label.endsWith(QLatin1Char(group[1] == '(' ? ')' : '}'))) label.truncate(at);
    }
    // Example: label "Templates (*.ZMX)" with pattern "*.ZMX" gives "Templates (*.ZMX *.zmx)".
    return label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// showReceivedData and cancelTransfer start empty until the program sets them.
QtPlatformServices::QtPlatformServices(QWidget* mainWindow)
    : launchViewer(StartViewer), mainWindow_(mainWindow) {}

// A window already closed and deleted leaves its QPointer null, and deleting null does nothing.
QtPlatformServices::~QtPlatformServices() {
    delete progress_.data();
    delete counter_.data();
}

// A box requested while another dialog is open opens over that dialog rather than over the main
// window.
QWidget* QtPlatformServices::Owner() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return mainWindow_;
}

MessageAnswer QtPlatformServices::ShowMessageBox(const MessageRequest& request) {
    return RunOnGuiThread(mainWindow_, [&] {
        QMessageBox box(IconOf(request.icon), Q(request.caption), Q(request.text), QMessageBox::NoButton, Owner());
        const std::vector<BoxButton> choices = ButtonsOf(request.buttons);
        for (const BoxButton& choice : choices)
            box.addButton(choice.button)->setText(QString::fromUtf8(choice.text));
        box.setDefaultButton(choices.front().button);
        // exec's result is matched back to a choice; any result that matches none of them falls to
        // DismissedAnswer.
        const int clicked = box.exec();
        for (const BoxButton& choice : choices)
            if (clicked == choice.button) return choice.answer;
        return DismissedAnswer(request.buttons);
    });
}

std::optional<std::string> QtPlatformServices::RunFileDialog(bool save, const FileDialogRequest& request) {
    return RunOnGuiThread(mainWindow_, [&]() -> std::optional<std::string> {
        QFileDialog dialog(Owner(), Q(request.title));
        dialog.setObjectName(save ? QStringLiteral("SaveFileDialog") : QStringLiteral("OpenFileDialog"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Open accepts only an existing file. Save accepts any name, and asks before overwriting
        // unless confirmOverwrite is false.
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (save && !request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
        QStringList filters;
        for (const FileFilter& filter : request.filters) filters << QtFilterText(filter);
        // With no filters given, Qt's default filter stays in place.
        if (!filters.isEmpty()) dialog.setNameFilters(filters);
        dialog.setDefaultSuffix(Q(request.defaultExtension));
        // A path that is a directory opens in it. Any other path, existing or not, opens its
        // directory with its name preselected, so "out/log.TXT" selects "log.TXT" in "out".
        if (!request.initialPath.empty()) {
            const QFileInfo initial(Q(request.initialPath));
            if (initial.isDir()) {
                dialog.setDirectory(initial.absoluteFilePath());
            } else {
                dialog.setDirectory(initial.absolutePath());
                dialog.selectFile(initial.fileName());
            }
        }
        // A rejected dialog and an accepted one with nothing selected both give nullopt.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().first().toStdString();
    });
}

std::optional<std::string> QtPlatformServices::OpenFileDialog(const FileDialogRequest& request) {
    return RunFileDialog(false, request);
}

std::optional<std::string> QtPlatformServices::SaveFileDialog(const FileDialogRequest& request) {
    return RunFileDialog(true, request);
}

void QtPlatformServices::ProgressOpen(const std::string& caption, const std::string& text, int range) {
    // Reset before the window exists, so that the first ProgressSet of this transfer is posted
    // even when it repeats the last position of the previous one.
    lastPosition_ = -1;
    RunOnGuiThread(mainWindow_, [&] {
        // A window still open (the wait for the terminal) goes on as this one.
        if (progress_) {
            progress_->Restart(Q(caption), Q(text), range);
        } else {
            progress_ = new ProgressDialog(Owner(), Q(caption), Q(text), range);
            QObject::connect(progress_, &ProgressDialog::cancelled, [this] { CancelTransfer(); });
        }
        progress_->show();
    });
}

void QtPlatformServices::ProgressSet(int position) {
    // On the thread of updates_ the position is applied at once, without the repeat filter.
    if (QThread::currentThread() == updates_.thread()) {
        if (progress_) progress_->SetPosition(position);
        return;
    }
    // From a worker, a repeated position is dropped. Otherwise it is stored, and a call is posted
    // only when none is queued, so 10, 11 and 12 in quick succession may post one call that shows
    // 12.
    if (position == lastPosition_) return;
    lastPosition_ = position;
    postedPosition_ = position;
    if (!positionPending_.exchange(true))
        QMetaObject::invokeMethod(&updates_, [this] { ShowPostedProgress(); }, Qt::QueuedConnection);
}

void QtPlatformServices::ShowPostedProgress() {
    // The flag is cleared before the position is read, so a value stored after the read posts a
    // new call instead of being lost.
    positionPending_ = false;
    if (progress_) progress_->SetPosition(postedPosition_);
}

void QtPlatformServices::ProgressClose() {
    // Deleting through the QPointer nulls progress_, so the next ProgressOpen builds a new window;
    // with no window open, nothing happens.
    RunOnGuiThread(mainWindow_, [&] { delete progress_.data(); });
}

void QtPlatformServices::CounterShow(long count) {
    // Stored before the thread check, so the direct path and the posted path both read
    // postedCount_; unlike positions, equal counts are not filtered.
    postedCount_ = count;
    if (QThread::currentThread() == updates_.thread()) {
        ShowPostedCount();
        return;
    }
    if (!countPending_.exchange(true))
        QMetaObject::invokeMethod(&updates_, [this] { ShowPostedCount(); }, Qt::QueuedConnection);
}

void QtPlatformServices::ShowPostedCount() {
    // Cleared before the count is read, for the same reason as in ShowPostedProgress.
    countPending_ = false;
    if (!counter_) {
        // The counter window is created here, on the thread of updates_, the first time a count is
        // shown after a removal or at start.
        counter_ = new CounterDisplay;
        QObject::connect(counter_, &CounterDisplay::cancelled, [this] { CancelTransfer(); });
    }
    counter_->ShowCount(postedCount_);
}

void QtPlatformServices::CounterRemove() {
    RunOnGuiThread(mainWindow_, [&] { delete counter_.data(); });
}

void QtPlatformServices::CancelTransfer() {
    // With cancelTransfer unset, a Cancel from either window does nothing.
    if (cancelTransfer) cancelTransfer();
}

void QtPlatformServices::OpenInViewer(const std::string& path) {
    // A relative path is made absolute against the current directory before the viewer gets it.
    RunOnGuiThread(mainWindow_, [&] { launchViewer(QFileInfo(Q(path)).absoluteFilePath()); });
}

void QtPlatformServices::ShowReceivedData(const std::string& path) {
    // Without a handler the received file goes to the viewer; with one, the handler runs on the
    // GUI thread with the path unchanged.
    if (!showReceivedData) return OpenInViewer(path);
    RunOnGuiThread(mainWindow_, [&] { showReceivedData(path); });
}

}  // namespace zemlix
