/*
 * Shows a received data file as a table, one row per line. Open loads the file and builds the
 * window. The window keeps the loaded data and a record layout worked out from the template.
 * ReceivedDataModel reads both by reference and splits one line into cells each time the view asks
 * for it. Lines that do not fit the layout get a highlight, and their raw text goes into one extra
 * column. The two buttons call the platform services to save the records as CSV or to open the
 * file in the viewer.
 */
#include "shell/view/ReceivedDataWindow.h"

#include <QBrush>
#include <QColor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>
#include <utility>

#include "base/MessageText.h"

namespace zemlix {

namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

ReceivedDataModel::ReceivedDataModel(const ReceivedData& data, const RecordLayout& layout, bool unfitColumn,
                                     QObject* parent)
    : QAbstractTableModel(parent), data_(data), layout_(layout), unfitColumn_(unfitColumn) {}

int ReceivedDataModel::rowCount(const QModelIndex& parent) const {
    // Each line of the file is one row. The model is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(data_.Lines());
}

int ReceivedDataModel::columnCount(const QModelIndex& parent) const {
    // The extra column for unfit lines is there only when the window counted at least one such
    // line.
    return parent.isValid() ? 0 : static_cast<int>(layout_.names.size()) + (unfitColumn_ ? 1 : 0);
}

// Splits the line only when the row differs from the last one asked for. The view asks for each
// column of a row in turn, so one split serves all of them. The reference points at the cache and
// changes on the next call for another row.
const std::vector<std::string_view>& ReceivedDataModel::Cells(int row, bool& fits) const {
    if (row != cachedRow_) {
        cachedFits_ = LineCells(data_.Line(static_cast<size_t>(row)), layout_, cached_);
        cachedRow_ = row;
    }
    fits = cachedFits_;
    return cached_;
}

QVariant ReceivedDataModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    bool fits = false;
    const std::vector<std::string_view>& cells = Cells(index.row(), fits);
    const size_t column = static_cast<size_t>(index.column());
    // The background is decided before any text, so an unfit line gets the highlight in every
    // column.
    if (role == Qt::BackgroundRole && !fits) return QBrush(QColor(255, 255, 100));
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    if (!fits) {
        // An unfit line shows its raw text only in the column after the named ones. With three
        // names that is column 3, and columns 0–2 stay empty.
        return column == layout_.names.size() ? Q(data_.Text(data_.Line(static_cast<size_t>(index.row())))) : QVariant();
    }
    return column < cells.size() ? Q(data_.Text(cells[column])) : QVariant();
}

QVariant ReceivedDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const size_t column = static_cast<size_t>(section);
    // Any section past the named columns is the unfit column.
    return column < layout_.names.size() ? Q(layout_.names[column]) : Q(UnfitColumnName());
}

ReceivedDataWindow* ReceivedDataWindow::Open(QWidget* owner, const std::string& path, const Template& tmpl,
                                             PlatformServices& ui) {
    std::optional<ReceivedData> data = LoadReceivedData(path);
    // On a read failure the user sees the message here, so the caller only has to check for null.
    if (!data) {
        ShowMessage(ui, 11300);
        return nullptr;
    }
    auto* window = new ReceivedDataWindow(owner, path, std::move(*data), tmpl, ui);
    window->show();
    return window;
}

ReceivedDataWindow::ReceivedDataWindow(QWidget* owner, std::string path, ReceivedData data, const Template& tmpl,
                                       PlatformServices& ui)
    : QWidget(owner, Qt::Window), path_(std::move(path)), data_(std::move(data)), ui_(ui) {
    // With no parent to delete it, the window frees itself when closed. The caller does not own
    // the returned pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Q(std::string(MessageText(12707))) + QStringLiteral(" – ") +
                   QFileInfo(Q(path_)).fileName());

    int form = -1;
    // TableLayout reports which form it chose through `form`. The summary adds 1 to it, so form 0
    // shows as 1.
    layout_ = TableLayout(tmpl, data_, &form);
    const RecordCounts counts = CountRecords(data_, layout_);

    table_ = new QTableView(this);
    // The model refers to the members data_ and layout_, so both are filled before it is created.
    table_->setModel(new ReceivedDataModel(data_, layout_, counts.unfit > 0, table_));
    // Rows of one height: the view then never asks a million rows for theirs.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setWordWrap(false);

    QString summary = Q(TextWithValue(12708, std::to_string(counts.records)));
    // The unfit count and the form are shown only for a fixed layout.
    if (layout_.fixed) {
        summary += QStringLiteral(", ") + Q(TextWithValue(12709, std::to_string(counts.unfit))) +
                   QStringLiteral(" (") + Q(TextWithValue(12717, std::to_string(form + 1))) + QStringLiteral(")");
    }
    counts_ = new QLabel(summary, this);

    auto* save = new QPushButton(Q(std::string(MessageText(12710))), this);
    auto* text = new QPushButton(Q(std::string(MessageText(12711))), this);
    connect(save, &QPushButton::clicked, this, &ReceivedDataWindow::SaveAsCsv);
    connect(text, &QPushButton::clicked, this, &ReceivedDataWindow::OpenAsText);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(counts_, 1);
    buttons->addWidget(save);
    buttons->addWidget(text);
    auto* column = new QVBoxLayout(this);
    column->addWidget(table_, 1);
    column->addLayout(buttons);
    resize(720, 480);
    // Widths from the header and the first rows only.
    table_->horizontalHeader()->setResizeContentsPrecision(100);
    table_->resizeColumnsToContents();
}

void ReceivedDataWindow::SaveAsCsv() {
    FileDialogRequest dialog;
    dialog.filters.push_back({MessageText(12713), "*.CSV"});
    dialog.defaultExtension = "CSV";
    const QFileInfo file(Q(path_));
    // Suggests the same folder and base name with .CSV. For example, /x/A.DAT becomes /x/A.CSV.
    dialog.initialPath = (file.absolutePath() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".CSV")).toStdString();
    const std::optional<std::string> chosen = ui_.SaveFileDialog(dialog);
    // A cancelled dialog saves nothing and shows nothing.
    if (!chosen) return;
    std::string error;
    if (!SaveRecords(*chosen, data_, layout_, RecordFormat::Csv, error)) {
        ui_.ShowMessageBox({MessageText(kTextError), std::string(MessageText(kTextCannotCreate)) + "\n" + error,
                            MessageButtons::Ok, MessageIcon::Warning, kTextCannotCreate});
    }
}

void ReceivedDataWindow::OpenAsText() { ui_.OpenInViewer(path_); }

}  // namespace zemlix
