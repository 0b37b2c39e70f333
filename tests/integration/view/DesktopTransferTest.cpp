// Transfers started from the desktop program's menu against
// tools/terminal-peer on a pseudo-terminal: the real serial link runs on a
// worker while the window's event loop shows the dialogs, the counter and
// the questions, which the test answers.
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "integration/PeerProcess.h"
#include "link/PosixSerialPort.h"
#include "shell/Application.h"
#include "shell/view/BackgroundTerminalLink.h"
#include "base/view/GuiThread.h"
#include "shell/view/MainWindow.h"
#include "base/view/ModalAnswer.h"
#include "base/view/QtPlatformServices.h"
#include "simulator/view/TerminalFace.h"

namespace zemlix {
namespace {

// The Qt services, recording the counter as the transfer shows it.
class RecordingServices : public QtPlatformServices {
public:
    using QtPlatformServices::QtPlatformServices;
    std::mutex mutex;
    std::vector<long> counts;
    bool counterOnTop = true;
    void CounterShow(long count) override {
        QtPlatformServices::CounterShow(count);
        const bool shown = RunOnGuiThread(counterContext, [this] {
            return counter() && counter()->isVisible() && (counter()->windowFlags() & Qt::WindowStaysOnTopHint);
        });
        std::lock_guard<std::mutex> lock(mutex);
        counts.push_back(count);
        counterOnTop = counterOnTop && shown;
    }
    QObject* counterContext = nullptr;
};

struct DesktopBench {
    QTemporaryDir dir;
    MainWindow window;
    RecordingServices ui{&window};
    SystemClock clock;
    PosixSerialPort port;
    SerialTerminalLink serialLink{port, clock, ui};
    BackgroundTerminalLink link{serialLink, window};
    Application app{ui, window, link, clock, (dir.path() + "/").toStdString()};
    QStringList viewed;

    explicit DesktopBench(const std::string& device) {
        // COM1, the default port, is the peer's pseudo-terminal.
        std::filesystem::create_symlink(device, dir.path().toStdString() + "/COM1");
        ui.counterContext = &window;
        ui.launchViewer = [this](const QString& path) { viewed << path; };
        window.AttachFace(app.sim);
        window.SetCommandHandler([this](int command) { app.DispatchCommand(command); });
        app.Start();
        window.show();
    }
    void Choose(int command) {
        for (QAction* action : window.face()->menu()->actions())
            if (!action->isSeparator() && action->data().toInt() == command) action->trigger();
    }
};


TEST(DesktopTransfer, ReceivedRecordsAreCountedStoredAndOpenedInTheViewer) {
    QTemporaryDir work;
    const std::string records = work.path().toStdString() + "/records.txt";
    std::ofstream(records) << "r1\nr2\nr3\n";
    testing::PeerProcess peer({"--cradle", "9600", "--records", records});
    ASSERT_FALSE(peer.Device().empty());
    DesktopBench b(peer.Device());

    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(work.path());
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("prijem");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QString question;
    bool busyAtQuestion = false;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        question = box->text();
        busyAtQuestion = b.window.busy();
        ClickButton(box, "&Ano");
    });
    b.Choose(kCmdReceiveData);

    EXPECT_EQ(question, "Hotovo : přijato 3 záznamů.\nProhlédnout přijatá data?");
    EXPECT_TRUE(busyAtQuestion) << "the main window takes no command during the transfer";
    EXPECT_EQ(b.ui.counts, (std::vector<long>{1, 2, 3}));
    EXPECT_TRUE(b.ui.counterOnTop);
    EXPECT_EQ(b.ui.counter(), nullptr) << "the counter is removed at the end";
    const QString path = work.path() + "/prijem.TXT";
    EXPECT_EQ(b.viewed, QStringList{path});
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "r1\r\nr2\r\nr3\r\n");
    EXPECT_FALSE(b.window.busy());
}

TEST(DesktopTransfer, TemplateDownloadReportsItsEndAndARefusalAsksToRetry) {
    {
        testing::PeerProcess peer({"--cradle", "57600"});
        ASSERT_FALSE(peer.Device().empty());
        DesktopBench b(peer.Device());
        QString done;
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            done = box->text();
            box->buttons().front()->click();
        });
        b.Choose(kCmdDownloadTemplate);
        EXPECT_EQ(done, "Nahrávání hotovo!     ");
        EXPECT_EQ(b.ui.progress(), nullptr) << "the progress window is closed";
    }
    testing::PeerProcess full({"--cradle", "115200", "--full-at", "0"});
    DesktopBench b(full.Device());
    QStringList texts;
    WhenModal<QMessageBox>([&](QMessageBox* report) {
        texts << report->text();
        report->buttons().front()->click();
        WhenModal<QMessageBox>([&](QMessageBox* retry) {
            texts << retry->text();
            ClickButton(retry, "&Ne");
        });
    });
    b.Choose(kCmdDownloadTemplate);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1], "Chyba při nahrávání, zkusit znovu?          ");
}

}  // namespace
}  // namespace zemlix
