// The desktop program: the terminal on the screen, the commands in its menu.
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

#include "link/PosixSerialPort.h"
#include "shell/Application.h"
#include "base/Clock.h"
#include "base/ProgramDirectory.h"
#include "shell/view/BackgroundTerminalLink.h"
#include "shell/view/MainWindow.h"
#include "base/view/QtPlatformServices.h"

int main(int argc, char** argv) {
    using namespace zemlix;
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEMLIX"));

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
    SerialTerminalLink serialLink(port, clock, ui);
    BackgroundTerminalLink link(serialLink, window);
    Application app(ui, window, link, clock, ProgramDirectory());

    // The drawn terminal is kept between runs; a rebuilt program draws it anew.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const ArtworkCache artworkCache{
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/zemlix"),
        QStringLiteral("%1-%2").arg(program.size()).arg(program.lastModified().toMSecsSinceEpoch())};
    window.AttachFace(app.sim, artworkCache);
    window.SetCommandHandler([&app](int command) { app.DispatchCommand(command); });
    window.SetCloseHandler([&app] { return app.RequestClose(); });
    app.Start();
    window.show();
    return QApplication::exec();
}
