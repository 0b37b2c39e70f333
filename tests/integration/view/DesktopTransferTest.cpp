// Transfers started from the desktop program's menu against
// tools/terminal-peer on a pseudo-terminal: the real serial link runs on a
// worker while the window's event loop shows the dialogs, the counter and
// the questions, which the test answers.
#include <QAction>
#include <QCheckBox>
#include <QTableWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "integration/PeerProcess.h"
#include "link/PosixSerialPort.h"
#include "shell/Application.h"
#include "shell/view/BackgroundTerminalLink.h"
#include "shell/view/StationWindow.h"
#include "shell/StationPortsDialog.h"
#include "base/view/DialogView.h"
#include "base/view/Screenshots.h"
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
    // CounterShow can be called away from the GUI thread, so the window check goes through
    // RunOnGuiThread and the two fields below are guarded by this mutex.
    std::mutex mutex;
    std::vector<long> counts;
    // Starts true and is ANDed with each check, so a single call that finds the counter missing,
    // hidden or not on top leaves it false.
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
    // Must be set before the first CounterShow; DesktopBench sets it to its window.
    QObject* counterContext = nullptr;
};

// Members are constructed in declaration order, and each one below refers to members declared
// above it (ui needs window, serialLink needs port, clock, ui and stop, app needs link and dir),
// so this order cannot be changed freely.
struct DesktopBench {
    QTemporaryDir dir;
    MainWindow window;
    RecordingServices ui{&window};
    SystemClock clock;
    PosixSerialPort port;
    std::atomic<bool> stop{false};
    SerialTerminalLink serialLink{port, clock, ui, &stop};
    BackgroundTerminalLink link{serialLink, window, ui};
    // The application gets the temporary directory, with a trailing slash, as its base path; the
    // COM1 link made in the constructor lives there.
    Application app{ui, window, link, clock, (dir.path() + "/").toStdString()};
    QStringList viewed;

    explicit DesktopBench(const std::string& device) {
        // COM1, the default port, is the peer's pseudo-terminal.
        std::filesystem::create_symlink(device, dir.path().toStdString() + "/COM1");
        ui.counterContext = &window;
        // Cancel only raises the stop flag that serialLink was given; the viewer is replaced by a
        // recorder of the paths it would open.
        ui.cancelTransfer = [this] { stop = true; };
        ui.launchViewer = [this](const QString& path) { viewed << path; };
        window.AttachFace(app.sim);
        window.SetCommandHandler([this](int command) { app.DispatchCommand(command); });
        app.Start();
        window.show();
    }
    // Triggers every non-separator menu action whose data equals the command; if none matches,
    // nothing happens. The modal handlers must already be registered, because the dialogs open
    // inside this call.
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
        // The name is entered without an extension; the test expects the data in prijem.TXT.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("prijem");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QString question;
    bool busyAtQuestion = false;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        question = box->text();
        // Read while the closing question is still open, to show the window stays busy until the
        // very end of the transfer.
        busyAtQuestion = b.window.busy();
        ClickButton(box, "&Ano");
    });
    b.Choose(kCmdReceiveData);

    EXPECT_EQ(question, "Hotovo : přijato 3 záznamů.\nZobrazit přijatá data?");
    EXPECT_TRUE(busyAtQuestion) << "the main window takes no command during the transfer";
    EXPECT_EQ(b.ui.counts, (std::vector<long>{1, 2, 3}));
    EXPECT_TRUE(b.ui.counterOnTop);
    // counter() is only null here if the counter window was taken down after the last record.
    EXPECT_EQ(b.ui.counter(), nullptr) << "the counter is removed at the end";
    const QString path = work.path() + "/prijem.TXT";
    EXPECT_EQ(b.viewed, QStringList{path});
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "r1\r\nr2\r\nr3\r\n");
    EXPECT_FALSE(b.window.busy());
}

TEST(DesktopTransfer, CancelInTheCounterStopsARunningReceiptAndKeepsItsRecords) {
    QTemporaryDir work;
    const std::string records = work.path().toStdString() + "/records.txt";
    std::ofstream(records) << "r1\nr2\nr3\nr4\n";
    // After two records the terminal falls silent: without Cancel the
    // receipt would wait out eleven silences.
    testing::PeerProcess peer({"--irda", "115200", "--records", records, "--break-after", "2"});
    ASSERT_FALSE(peer.Device().empty());
    DesktopBench b(peer.Device());
    b.app.preferences.receiveVia = 1;
    const QString path = work.path() + "/prijem.TXT";
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(work.path());
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("prijem.TXT");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QElapsedTimer sinceCancel;
    bool cancelEnabled = false;
    // Polls every 5 ms until the counter reads two records. It then stops itself, so Cancel is
    // clicked only once, and it starts sinceCancel just before the click.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CounterDisplay* counter = b.ui.counter();
        if (!counter || counter->text() != QStringLiteral("Přijatá data : 2 ")) return;
        watch.stop();
        cancelEnabled = counter->cancelButton()->isEnabled();
        sinceCancel.start();
        counter->cancelButton()->click();
    });
    watch.start();
    QStringList texts;
    qint64 questionAfterMs = -1;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        // sinceCancel is valid only after the click, so a box that opened before Cancel leaves
        // questionAfterMs at -1 and fails the check below.
        if (sinceCancel.isValid()) questionAfterMs = sinceCancel.elapsed();
        texts << box->text();
        ClickButton(box, "&Ne");
    });
    b.Choose(kCmdReceiveData);

    EXPECT_TRUE(cancelEnabled) << "the counter's Cancel can be clicked during the transfer";
    EXPECT_EQ(texts, QStringList{"Přerušeno: přijato 2 záznamů, uloženy v " + path + ".\nZobrazit přijatá data?"})
        << "no question but the closing one, which says the receipt was stopped";
    EXPECT_GE(questionAfterMs, 0);
    // The bound of one second separates an immediate stop from waiting out the silences that the
    // comment above the peer counts.
    EXPECT_LT(questionAfterMs, 1000) << "stopped at once, not after the silences";
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "r1\r\nr2\r\n");
    EXPECT_FALSE(b.window.busy());
}

TEST(DesktopTransfer, TemplateDownloadReportsItsEndAndARefusalAsksToRetry) {
    {
        // The inner scope ends this peer and bench, killing the peer and removing its COM1 link,
        // before the second part builds its own.
        testing::PeerProcess peer({"--cradle", "57600"});
        ASSERT_FALSE(peer.Device().empty());
        DesktopBench b(peer.Device());
        QString done;
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            done = box->text();
            // Clicks the first button, whatever its label, to close the closing box.
            box->buttons().front()->click();
        });
        b.Choose(kCmdDownloadTemplate);
        EXPECT_EQ(done, "Nahrávání hotovo!     ");
        EXPECT_EQ(b.ui.progress(), nullptr) << "the progress window is closed";
    }
    // With --full-at 0 the terminal reports full memory at once, and the answer No ends the
    // download without a retry.
    testing::PeerProcess full({"--cradle", "115200", "--full-at", "0"});
    DesktopBench b(full.Device());
    // The refusal and the question come as one box.
    QString text;
    WhenModal<QMessageBox>([&](QMessageBox* retry) {
        text = retry->text();
        ClickButton(retry, "&Ne");
    });
    b.Choose(kCmdDownloadTemplate);
    EXPECT_EQ(text, "Paměť terminálu je plná! \nChyba při nahrávání, zkusit znovu?          ");
    EXPECT_EQ(b.ui.progress(), nullptr);
}

// Benchmark, not a timed test: disabled by default, run with
//   QT_QPA_PLATFORM=offscreen build/zemlix_view_tests --gtest_also_run_disabled_tests
//       --gtest_filter='DesktopTransfer.DISABLED_LookupDownload*'
// A lookup file of 60,000 lines goes to an instantly answering terminal-peer
// from the desktop program's menu and from zemlix-cli, alternately, five
// times each; the desktop's median may take at most 1.1 times the CLI's.
TEST(DesktopTransfer, DISABLED_LookupDownloadTakesNoLongerThanTheCli) {
    QTemporaryDir work;
    const std::string lookup = work.path().toStdString() + "/L.TXT";
    {
        // The inner scope closes the stream, so the whole file is flushed before either program
        // reads it.
        std::ofstream out(lookup, std::ios::binary);
        for (int i = 0; i < 60000; ++i) out << i << ";ZBOZI " << i * 7 << ";" << i % 97 << "\r\n";
    }
    const std::string got = work.path().toStdString() + "/got.txt";
    const std::vector<std::string> peerOptions = {"--irda", "115200", "--expect", "lookup", "--lookup", got};
    std::vector<double> cli, desktop;
    for (int round = 0; round < 5; ++round) {
        {
            // Each run gets its own peer, which is terminated at the end of its scope, so no run
            // shares a peer with the next. The CLI's time includes starting its process.
            testing::PeerProcess peer(peerOptions);
            ASSERT_FALSE(peer.Device().empty());
            QElapsedTimer timer;
            timer.start();
            const std::string command = std::string(ZEMLIX_BINARY_DIR) + "/zemlix-cli lookup " + lookup +
                                        " --port " + peer.Device() + " --irda --speed 115200 >/dev/null 2>&1";
            ASSERT_EQ(std::system(command.c_str()), 0);
            cli.push_back(timer.nsecsElapsed() / 1e9);
        }
        {
            testing::PeerProcess peer(peerOptions);
            ASSERT_FALSE(peer.Device().empty());
            DesktopBench b(peer.Device());
            b.app.preferences.downloadVia = 1;
            QElapsedTimer timer;
            WhenModal<QFileDialog>([&](QFileDialog* dialog) {
                dialog->setDirectory(work.path());
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText("L.TXT");
                // The desktop timer starts when the file dialog is accepted, so choosing the file
                // is not counted.
                timer.start();
                QMetaObject::invokeMethod(dialog, "accept");
            });
            // The closing box, however long the download takes.
            QString done;
            QTimer watch;
            watch.setInterval(2);
            // Polls every 2 ms for a modal QMessageBox; the first one found is taken as the
            // closing box, so the desktop time can run up to about 2 ms long.
            QObject::connect(&watch, &QTimer::timeout, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) return;
                watch.stop();
                desktop.push_back(timer.nsecsElapsed() / 1e9);
                done = box->text();
                box->buttons().front()->click();
            });
            watch.start();
            b.Choose(kCmdDownloadLookup);
            ASSERT_EQ(done, "Nahrávání hotovo!     ");
        }
    }
    std::sort(cli.begin(), cli.end());
    std::sort(desktop.begin(), desktop.end());
    // With five sorted times, index 2 is the median of each list. An ASSERT failure in a round
    // returns from the test before this point.
    const double ratio = desktop[2] / cli[2];
    std::printf("lookup download of 60000 lines: desktop %.2f s, zemlix-cli %.2f s (medians), ratio %.2f\n",
                desktop[2], cli[2], ratio);
    EXPECT_LE(ratio, 1.1);
}

TEST(DesktopTransfer, DownloadToSeveralTerminalsShowsARowPerPortWithItsStornoAndTheResults) {
    QTemporaryDir work;
    const std::string image = work.path().toStdString() + "/got.bin";
    testing::PeerProcess good({"--irda", "115200", "--image", image});
    // The three peers behave differently: one finishes and stores its image, one hangs up partway,
    // and one never answers.
    testing::PeerProcess hangsUp({"--irda", "115200", "--hang-up-at", "20"});
    testing::PeerProcess silent({"--irda", "115200", "--silent"});
    // The bench's COM1 points at the good peer, so that port is the one the preferences already
    // select.
    DesktopBench b(good.Device());
    b.app.preferences.downloadVia = 1;
    std::vector<SerialPortInfo> ports;
    for (const testing::PeerProcess* peer : {&good, &hangsUp, &silent}) {
        SerialPortInfo port;
        port.path = port.device = peer->Device();
        port.pseudo = true;
        ports.push_back(port);
    }
    // The application's port list is replaced by the three pseudo-terminals in the order good,
    // hangsUp, silent; result rows 0 to 2 follow that order.
    b.app.listPorts = [ports] { return ports; };

    bool currentTicked = false;
    QStringList results;
    QTimer watch;
    watch.setInterval(20);
    WhenModal<DialogView>([&](DialogView* chooser) {
        currentTicked = static_cast<QCheckBox*>(chooser->Control(kStationFirstPort))->isChecked();
        static_cast<QAbstractButton*>(chooser->Control(kStationFirstPort + 1))->click();
        static_cast<QAbstractButton*>(chooser->Control(kStationFirstPort + 2))->click();
        EXPECT_TRUE(SaveScreenshot(Render(chooser, 1), "station-ports.png"));
        // Registered before OK is clicked, because the station window opens as a result of that
        // click.
        WhenModal<StationWindow>([&](StationWindow* station) {
            // The silent terminal would keep its port for nine seconds.
            station->StopButton(2)->click();
            // station is captured by value because the enclosing handler returns before the timer
            // fires, and a reference to its parameter would dangle.
            QObject::connect(&watch, &QTimer::timeout, [&, station] {
                // Polls every 20 ms until the results table is shown, then reads column 1 of the
                // three rows and closes the window once.
                if (!station->Results()->isVisible()) return;
                watch.stop();
                for (int row = 0; row < 3; ++row) results << station->Results()->item(row, 1)->text();
                EXPECT_TRUE(SaveScreenshot(Render(station, 1), "station-results.png"));
                station->CloseButton()->click();
            });
            watch.start();
        });
        static_cast<QAbstractButton*>(chooser->Control(kOkId))->click();
    });
    b.Choose(kCmdDownloadMany);

    EXPECT_TRUE(currentTicked) << "the port of the preferences starts ticked";
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results[0], "hotovo");
    EXPECT_TRUE(results[1].contains("se odpojil")) << results[1].toStdString();
    EXPECT_EQ(results[2], "zastaveno");
    // Only the good peer stores data, and its file must hold the whole 20000-byte image.
    EXPECT_EQ(std::filesystem::file_size(image), 20000u);
}

}  // namespace
}  // namespace zemlix
