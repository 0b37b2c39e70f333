#pragma once
// The download to several terminals as it runs: a row per port with its
// progress and its own Storno, and the results table once every port has
// finished. Esc and the close box stop every port while they run.
#include <QDialog>

#include <vector>

#include "link/Station.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace zemlix {

class StationWindow : public QDialog {
    Q_OBJECT
public:
    // `station` is started by the caller and outlives the window.
    StationWindow(Station& station, StationJob job, QWidget* owner);

    QPushButton* StopButton(size_t port) const { return rows_[port].stop; }
    QProgressBar* Bar(size_t port) const { return rows_[port].bar; }
    QTableWidget* Results() const { return results_; }
    QPushButton* CloseButton() const { return close_; }

protected:
    void reject() override;

private:
    struct Row {
        QProgressBar* bar = nullptr;
        QLabel* state = nullptr;
        QPushButton* stop = nullptr;
    };
    void Refresh();
    void ShowResults();

    Station& station_;
    StationJob job_;
    std::vector<Row> rows_;
    QTableWidget* results_ = nullptr;
    QPushButton* close_ = nullptr;
    QTimer* timer_ = nullptr;
    bool done_ = false;
};

}  // namespace zemlix
