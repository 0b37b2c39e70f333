#pragma once
// The program's own window for a received data file: one row per record,
// the columns of the current template's form when one fits every line,
// the count of records and of lines that do not fit, "Uložit jako CSV…" and
// "Otevřít jako text" (the desktop's viewer). The table is a model over the
// file held in memory, so a million records open at once.
#include <QAbstractTableModel>
#include <QWidget>

#include <string>
#include <vector>

#include "base/PlatformServices.h"
#include "model/Template.h"
#include "simulator/RecordTable.h"

class QLabel;
class QTableView;

namespace zemlix {

class ReceivedDataModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ReceivedDataModel(const ReceivedData& data, const RecordLayout& layout, bool unfitColumn, QObject* parent);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // The cells of one line; the view asks for a row's cells one by one.
    const std::vector<std::string_view>& Cells(int row, bool& fits) const;

    const ReceivedData& data_;
    const RecordLayout& layout_;
    bool unfitColumn_;
    mutable int cachedRow_ = -1;
    mutable bool cachedFits_ = false;
    mutable std::vector<std::string_view> cached_;
};

class ReceivedDataWindow : public QWidget {
    Q_OBJECT
public:
    // The window for `path` as `tmpl` has its columns now; null (after the
    // error was shown) when the file cannot be read. It deletes itself
    // when closed.
    static ReceivedDataWindow* Open(QWidget* owner, const std::string& path, const Template& tmpl,
                                    PlatformServices& ui);

    QTableView* table() const { return table_; }
    QLabel* counts() const { return counts_; }
    const RecordLayout& layout() const { return layout_; }
    // "Uložit jako CSV…": the save dialog, then the file; a failure is shown.
    void SaveAsCsv();
    // "Otevřít jako text": the file in the desktop's viewer.
    void OpenAsText();

private:
    ReceivedDataWindow(QWidget* owner, std::string path, ReceivedData data, const Template& tmpl,
                       PlatformServices& ui);

    std::string path_;
    ReceivedData data_;
    RecordLayout layout_;
    PlatformServices& ui_;
    QTableView* table_ = nullptr;
    QLabel* counts_ = nullptr;
};

}  // namespace zemlix
