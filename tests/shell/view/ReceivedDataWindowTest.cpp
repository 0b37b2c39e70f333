// The table window of received records on the offscreen platform.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "FakePlatform.h"
#include "base/MessageText.h"
#include "base/view/Screenshots.h"
#include "model/TextField.h"
#include "shell/view/ReceivedDataWindow.h"

namespace zemlix {
namespace {

using testing::FakePlatform;

// Reads in binary, so "\r\n" line ends can be compared exactly.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReceivedDataWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Form 0 gets two text rows with prompts; with stampPlacement 2, the test expects date and
        // time columns after the prompts.
        ResetNewTemplate(tmpl);
        FormRecord& form = tmpl.forms[0];
        form.rowType[0] = form.rowType[1] = kRowTypeText;
        SetTextFieldUtf8(form.rowPrompt[0], sizeof form.rowPrompt[0], "Kód");
        SetTextFieldUtf8(form.rowPrompt[1], sizeof form.rowPrompt[1], "Množství");
        form.stampPlacement = 2;
        // Windows-1250, as the terminal sends it; the third line is damaged.
        std::ofstream(path, std::ios::binary) << "12345,7,13.12.2026,22:16:59\r\n"
                                                 "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2,1,13.12.2026,22:17:05\r\n"
                                                 "8594,2\r\n";
    }
    // Returns a cell's display text, as the model gives it.
    QString Cell(QTableView* table, int row, int column) {
        return table->model()->index(row, column).data().toString();
    }

    // dir is declared before path, so it already exists when path's initializer asks it for a file
    // path.
    QTemporaryDir dir;
    std::string path = dir.filePath(QStringLiteral("DATA.TXT")).toStdString();
    Template tmpl{};
    FakePlatform ui;
};

TEST_F(ReceivedDataWindowTest, RowsColumnsCountsAndTheirButtons) {
    ReceivedDataWindow* window = ReceivedDataWindow::Open(nullptr, path, tmpl, ui);
    ASSERT_NE(window, nullptr);
    QTableView* table = window->table();
    QAbstractItemModel* model = table->model();
    ASSERT_EQ(model->rowCount(), 3);
    // Two prompt columns, date, time, and a last column for lines that do not fit.
    ASSERT_EQ(model->columnCount(), 5);
    QStringList headers;
    for (int c = 0; c < 5; ++c) headers << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Kód", "Množství", "Datum", "Čas", "Řádek mimo sloupce"}));
    EXPECT_EQ(Cell(table, 1, 0), QStringLiteral("Žluťoučký kůň"));
    EXPECT_EQ(Cell(table, 1, 3), QStringLiteral("22:17:05"));
    EXPECT_EQ(Cell(table, 1, 4), QString());
    // The third line has two fields where the others have four, so it goes whole into the last
    // column, and its other cells stay empty.
    EXPECT_EQ(Cell(table, 2, 0), QString());
    EXPECT_EQ(Cell(table, 2, 4), QStringLiteral("8594,2"));
    EXPECT_TRUE(model->index(2, 0).data(Qt::BackgroundRole).isValid()) << "a line that does not fit stands out";
    EXPECT_EQ(window->counts()->text(),
              QStringLiteral("Záznamů: 3, řádků mimo sloupce: 1 (sloupce formuláře 1)"));
    window->resize(760, 220);
    EXPECT_TRUE(SaveScreenshot(Render(window, 1), "received-data.png"));

    // chosenFiles is the answer the fake platform gives to the next file dialog.
    ui.chosenFiles = {dir.filePath(QStringLiteral("DATA.CSV")).toStdString()};
    window->SaveAsCsv();
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_TRUE(ui.fileDialogs[0].save);
    // The save dialog is offered the data file's name with a CSV extension.
    EXPECT_EQ(ui.fileDialogs[0].request.initialPath, dir.filePath(QStringLiteral("DATA.CSV")).toStdString());
    // The misfit line is quoted because it contains a comma.
    EXPECT_EQ(ReadFile(dir.filePath(QStringLiteral("DATA.CSV")).toStdString()),
              "Kód,Množství,Datum,Čas,Řádek mimo sloupce\r\n"
              "12345,7,13.12.2026,22:16:59,\r\n"
              "Žluťoučký kůň,1,13.12.2026,22:17:05,\r\n"
              ",,,,\"8594,2\"\r\n");
    ui.chosenFiles = {dir.path().toStdString()};  // a folder cannot take it
    window->SaveAsCsv();
    ASSERT_EQ(ui.messages.size(), 1u);
    // Saving to a folder fails and is reported as one message.
    EXPECT_EQ(ui.messages[0].textNumber, kTextCannotCreate);

    window->OpenAsText();
    // The viewer gets the original data file, not the CSV.
    EXPECT_EQ(ui.viewerPaths, std::vector<std::string>{path});
    window->close();
}

TEST_F(ReceivedDataWindowTest, AnUnreadableFileIsReportedAndOpensNothing) {
    EXPECT_EQ(ReceivedDataWindow::Open(nullptr, dir.filePath(QStringLiteral("none.TXT")).toStdString(), tmpl, ui),
              nullptr);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The missing file yields one message and no window.
    EXPECT_EQ(ui.messages[0].textNumber, 11300);
}

// A benchmark, run by hand: the window opens a million records in under 2 s.
TEST_F(ReceivedDataWindowTest, DISABLED_BenchmarkAMillionRecordsOpenInUnderTwoSeconds) {
    std::string bytes;
    // A million lines of four fields, so every one fits the form's columns.
    for (int i = 0; i < 1000000; ++i) bytes += std::to_string(i) + ",7,13.12.2026,22:16:59\r\n";
    std::ofstream(path, std::ios::binary) << bytes;
    QElapsedTimer timer;
    timer.start();
    ReceivedDataWindow* window = ReceivedDataWindow::Open(nullptr, path, tmpl, ui);
    ASSERT_NE(window, nullptr);
    // Events are processed before and after scrolling to the bottom, so the time includes the
    // window's queued work.
    QCoreApplication::processEvents();
    window->table()->scrollToBottom();
    QCoreApplication::processEvents();
    const qint64 ms = timer.elapsed();
    std::printf("1000000 records open in %lld ms\n", static_cast<long long>(ms));
    EXPECT_LT(ms, 2000);
    EXPECT_EQ(window->table()->model()->rowCount(), 1000000);
    // The last row's first cell shows the last line was read in order.
    EXPECT_EQ(Cell(window->table(), 999999, 0), QStringLiteral("999999"));
    window->close();
}

}  // namespace
}  // namespace zemlix
