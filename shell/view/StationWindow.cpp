/*
 * Shows a modal dialog while a Station works on several ports. Each port gets a label, a progress
 * bar, a state line and its own stop button. A 100 ms timer calls Refresh, which reads each port's
 * progress from the Station. When every port has finished, ShowResults stops the timer, fills and
 * shows the results table, and enables Close. Until then Esc and the close box only stop the ports
 * and leave the dialog open.
 */
#include "shell/view/StationWindow.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "base/MessageText.h"

namespace zemlix {

namespace {

QString Text(int number) { return QString::fromUtf8(MessageText(number)); }

// How often the rows show the ports' progress.
constexpr int kRefreshMs = 100;

}  // namespace

StationWindow::StationWindow(Station& station, StationJob job, QWidget* owner)
    : QDialog(owner), station_(station), job_(job) {
    setWindowTitle(Text(12620));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    for (size_t i = 0; i < station.Size(); ++i) {
        const int r = static_cast<int>(i);
        Row row;
        grid->addWidget(new QLabel(QString::fromStdString(station.PortName(i)), this), r, 0);
        row.bar = new QProgressBar(this);
        row.bar->setRange(0, 100);
        row.bar->setValue(0);
        row.bar->setMinimumWidth(160);
        // A receive job reports a count of records rather than a percentage, so its bar stays
        // hidden.
        row.bar->setVisible(job != StationJob::Receive);
        grid->addWidget(row.bar, r, 1);
        row.state = new QLabel(Text(12625), this);
        row.state->setMinimumWidth(140);
        grid->addWidget(row.state, r, 2);
        row.stop = new QPushButton(Text(12623), this);
        row.stop->setAutoDefault(false);
        // The lambda captures the index, not the Row copy. It runs only after the constructor,
        // when rows_[i] exists in the same order.
        connect(row.stop, &QPushButton::clicked, this, [this, i] {
            station_.Stop(i);
            rows_[i].stop->setEnabled(false);
        });
        grid->addWidget(row.stop, r, 3);
        rows_.push_back(row);
    }
    // One result row per port and four columns. The table stays hidden until the end.
    results_ = new QTableWidget(static_cast<int>(station.Size()), 4, this);
    results_->setHorizontalHeaderLabels({Text(12610), Text(12611), Text(12612), Text(12613)});
    results_->verticalHeader()->hide();
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_->setSelectionMode(QAbstractItemView::NoSelection);
    results_->hide();
    layout->addWidget(results_);
    close_ = new QPushButton(Text(12624), this);
    // Close is the only way out, and it stays disabled until every port has finished.
    close_->setEnabled(false);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close_, 0, Qt::AlignRight);

    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &StationWindow::Refresh);
    timer_->start(kRefreshMs);
    // Draws the first state at once rather than 100 ms later. If every port has already finished,
    // the results appear straight away.
    Refresh();
}

void StationWindow::reject() {
    // Once the results are shown, Esc and the close box close the dialog as usual.
    if (done_) {
        QDialog::reject();
        return;
    }
    // While the ports run, only the ports are stopped and the dialog stays open. Refresh then sees
    // them finish and shows the results.
    station_.StopAll();
    for (Row& row : rows_) row.stop->setEnabled(false);
}

void StationWindow::Refresh() {
    bool all = true;
    for (size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        if (station_.Finished(i)) {
            const StationOutcome outcome = station_.Outcome(i);
            // A port that ended Done shows a full bar. Otherwise its last percentage stays, and a
            // negative value shows as 0.
            row.bar->setValue(outcome.status == StationStatus::Done ? 100 : std::max(station_.Percent(i), 0));
            row.state->setText(QString::fromStdString(StationResultText(outcome)));
            row.stop->setEnabled(false);
            continue;
        }
        all = false;
        if (job_ == StationJob::Receive) {
            row.state->setText(QString::fromStdString(TextWithValue(12617, std::to_string(station_.Records(i)))));
        } else if (station_.Percent(i) >= 0) {
            row.bar->setValue(std::min(station_.Percent(i), 100));
            row.state->setText(QString());
        }
    }
    // `all` stays true only when no port is still running. With zero ports the results appear on
    // the first call.
    if (all) ShowResults();
}

void StationWindow::ShowResults() {
    timer_->stop();
    done_ = true;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const StationOutcome outcome = station_.Outcome(i);
        const std::string cells[] = {station_.PortName(i), StationResultText(outcome),
                                     StationAmountText(job_, outcome), StationTimeText(outcome)};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
            // The amount and time columns are right-aligned.
            if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            results_->setItem(static_cast<int>(i), c, item);
        }
    }
    results_->resizeColumnsToContents();
    // Makes the table tall and wide enough to show every row and column without scroll bars.
    // adjustSize then grows the dialog to fit it.
    results_->setMinimumHeight(results_->horizontalHeader()->height() +
                               results_->verticalHeader()->length() + 2 * results_->frameWidth());
    results_->setMinimumWidth(results_->horizontalHeader()->length() + 2 * results_->frameWidth());
    results_->show();
    close_->setEnabled(true);
    close_->setDefault(true);
    close_->setFocus();
    adjustSize();
}

}  // namespace zemlix
