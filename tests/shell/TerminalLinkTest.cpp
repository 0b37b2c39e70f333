#include "shell/TerminalLink.h"

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "link/FakePort.h"

namespace zemlix {
namespace {

using testing::FakePlatform;
using testing::FakePort;
using testing::VirtualClock;

const std::string kWaiting = "open Průběh|Čekám na terminál…\nSKLAD.ZMX|100";

struct LinkBench {
    VirtualClock clock;
    FakePort port{clock};
    FakePlatform ui;
    std::atomic<bool> stop{false};
    SerialTerminalLink link{port, clock, ui, &stop};
    LineSettings line;
    DownloadImage image{};
    // The port over IrDA: no cradle to set up first.
    LinkRequest request{"/dev/ttyS0", "", 0, false};
};

// A silent terminal: the window saying what is awaited is there before the
// first byte goes out, with Storno; when the greeting fails the report is
// one box, the retry question, and Yes keeps the same window waiting.
TEST(SerialTerminalLink, ASilentTerminalIsAwaitedInTheProgressWindow) {
    LinkBench b;
    size_t windowsAtFirstWrite = 0;
    b.port.peer = [&](FakePort&, const std::string&) {
        if (windowsAtFirstWrite == 0) windowsAtFirstWrite = b.ui.progress.size();
    };
    b.ui.answers = {MessageAnswer::Yes, MessageAnswer::No};
    b.link.DownloadTemplate(b.image, "SKLAD.ZMX", b.request, b.line);
    EXPECT_EQ(windowsAtFirstWrite, 1u);
    EXPECT_EQ(b.ui.progress, (std::vector<std::string>{kWaiting, "close"}));
    const std::string question = "Terminál není připraven!\nChyba při nahrávání, zkusit znovu?          ";
    EXPECT_EQ(b.ui.MessageTexts(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(b.ui.messages[0].question, Question::RetryDownload);
}

// A terminal that takes everything: the same window goes on as the
// download's, naming the file, and the closing report is shown once the
// window is gone.
TEST(SerialTerminalLink, TheDownloadWindowNamesTheFile) {
    LinkBench b;
    b.port.peer = [](FakePort& p, const std::string&) { p.Deliver("ACK\r", 1); };
    b.link.DownloadTemplate(b.image, "SKLAD.ZMX", b.request, b.line);
    ASSERT_GE(b.ui.progress.size(), 4u);
    EXPECT_EQ(b.ui.progress[0], kWaiting);
    EXPECT_EQ(b.ui.progress[1], "open Průběh|Nahrávám...   \nSKLAD.ZMX|100");
    EXPECT_EQ(b.ui.progress.back(), "close");
    EXPECT_EQ(b.ui.MessageTexts(), std::vector<std::string>{"Nahrávání hotovo!     "});
}

// The window's steps as the receipt and the retries use them.
TEST(TransferWindows, TheCounterTakesOverAndARetryWaitsAgain) {
    FakePlatform ui;
    {
        TransferWindows windows(ui, "DATA.TXT");
        windows.CounterShow(1);
        windows.CounterShow(2);
    }
    EXPECT_EQ(ui.progress, (std::vector<std::string>{"open Průběh|Čekám na terminál…\nDATA.TXT|100", "close"}));
    EXPECT_EQ(ui.counterShown, (std::vector<long>{1, 2}));

    FakePlatform retry;
    retry.answers = {MessageAnswer::Yes};
    {
        TransferWindows windows(retry, "SKLAD.ZMX");
        windows.ProgressOpen("Průběh", "Nahrávám...   ", 100);
        windows.ProgressClose();
        windows.ShowMessageBox({"Chyba", "Chyba při nahrávání! ", MessageButtons::Ok, MessageIcon::Warning});
        EXPECT_TRUE(retry.messages.empty()) << "the report waits for the question";
        windows.ShowMessageBox({"Chyba", "zkusit znovu?", MessageButtons::YesNo, MessageIcon::Question, 11305,
                                Question::RetryDownload});
        // A report that nothing follows is shown when the transfer ends.
        windows.ShowMessageBox({"Chyba", "Terminál není připraven!", MessageButtons::Ok, MessageIcon::Warning});
    }
    EXPECT_EQ(retry.progress, (std::vector<std::string>{kWaiting, "open Průběh|Nahrávám...   \nSKLAD.ZMX|100",
                                                        "close", kWaiting, "close"}));
    EXPECT_EQ(retry.MessageTexts(), (std::vector<std::string>{"Chyba při nahrávání! \nzkusit znovu?",
                                                              "Terminál není připraven!"}));
}

}  // namespace
}  // namespace zemlix
