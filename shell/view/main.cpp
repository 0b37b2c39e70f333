// The desktop program: the terminal on the screen, the commands in its menu.
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "link/PosixSerialPort.h"
#include "shell/Application.h"
#include "base/Clock.h"
#include "base/ProgramDirectory.h"
#include "base/Version.h"
#include "shell/DesktopCommandLine.h"
#include "shell/view/BackgroundTerminalLink.h"
#include "shell/view/MainWindow.h"
#include "shell/view/ReceivedDataWindow.h"
#include "base/view/QtPlatformServices.h"

namespace {

std::vector<std::string> Arguments(int argc, char** argv) { return std::vector<std::string>(argv + 1, argv + argc); }

}  // namespace

int main(int argc, char** argv) {
    using namespace zemlix;
    // Help and version need no display, so they are answered before Qt starts.
    const DesktopCommandLine asked = ParseDesktopCommandLine(Arguments(argc, argv));
    if (asked.action == DesktopAction::Help) {
        std::fputs(DesktopHelpText(), stdout);
        return 0;
    }
    if (asked.action == DesktopAction::Version) {
        std::printf("zemlix %s\n", kVersion);
        return 0;
    }

    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEMLIX"));
    QApplication::setDesktopFileName(QStringLiteral("zemlix"));
    // Qt has taken its own options out of argv; the rest is the program's.
    const DesktopCommandLine commandLine = ParseDesktopCommandLine(Arguments(argc, argv));
    if (commandLine.action != DesktopAction::Run) {
        std::fprintf(stderr, "zemlix: %s\n%s", commandLine.error.c_str(), DesktopHelpText());
        return 1;
    }

    // The user interface is Czech; Qt's own dialogs follow when the
    // translation is installed.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Czech), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    MainWindow window;
    QtPlatformServices ui(&window);
    SystemClock clock;
    PosixSerialPort port;
    std::atomic<bool> stopTransfer{false};
    ui.cancelTransfer = [&stopTransfer] { stopTransfer = true; };
    SerialTerminalLink serialLink(port, clock, ui, &stopTransfer);
    BackgroundTerminalLink link(serialLink, window, ui);
    Application app(ui, window, link, clock, ProgramDirectory());

    // The drawn terminal is kept between runs; a rebuilt program draws it anew.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const ArtworkCache artworkCache{
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/zemlix"),
        QStringLiteral("%1-%2").arg(program.size()).arg(program.lastModified().toMSecsSinceEpoch())};
    window.AttachFace(app.sim, artworkCache);
    ui.showReceivedData = [&](const std::string& path) { ReceivedDataWindow::Open(&window, path, app.store.tmpl, ui); };
    window.SetCommandHandler([&app](int command) { app.DispatchCommand(command); });
    window.SetCloseHandler([&app] { return app.RequestClose(); });
    window.SetDropHandler([&app](const std::string& file) { app.OpenDroppedFile(file); });
    app.Start(commandLine.file);
    window.ShowActive();
    return QApplication::exec();
}
