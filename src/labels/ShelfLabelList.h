#pragma once
// The shelf-label list: one row of sixteen text cells per label, always ending with an empty control
// line that the next added product fills. Printing hands each row over to a label window through the
// hand-over slots and picks the window by the row's type.
#include <QAbstractTableModel>
#include <QStringList>

class QWidget;

namespace faunora {

enum ShelfLabelColumn {
    colCodigo, colDescricao, colBarra, colPreco, colPreco2, colPerc, colPeso, colUltimaAtu, colFidelidade,
    colTipo, colArg1, colArg2, colArg3, colValidade, colLojas, colModoFidelidade,
    kShelfLabelColumns
};

class ListaEtiquetas : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListaEtiquetas(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Rows that hold labels; the control line comes after them.
    int dataRows() const { return int(m_rows.size()) - 1; }
    int controlLine() const { return dataRows(); }
    QString cell(int row, int column) const { return m_rows.at(row).value(column); }
    QStringList row(int row) const { return m_rows.at(row); }
    void setCell(int row, int column, const QString& text);

    // Fills the control line with these cells (missing ones empty) and adds a new control line.
    void add(const QStringList& cells);
    // False (nothing changes) for the control line.
    bool remove(int row);

private:
    QList<QStringList> m_rows;
};

// The instalment-notice row of the "6x" button.
QStringList instalmentRow();

// The barcode as printing rewrites it: its fifth character becomes "?"; a shorter barcode stays.
QString rewrittenBarcode(const QString& barcode);

// Rewrites the row's barcode in the list and fills the hand-over slots 1 to 7, 9 and 16 to 19 from it
// (slot 0 too, with the code). A cell that holds no number counts as 0.
void handOverRow(ListaEtiquetas& list, int row);

// The label window of a row (empty: no label) by its type, the loyalty price handed over (slot 7) and
// its loyalty mode; `zeroLoyalty` when slot 7 is to be set to 0 before the window shows.
struct LabelChoice {
    QString window;
    bool zeroLoyalty = false;
};
LabelChoice labelWindowFor(const QString& tipo, const QVariant& slot7, const QString& modo);

// Prints the whole list, one label window per row in list order, framed by the divider labels when it
// holds 14 rows or more.
void ImprimeGondolas(ListaEtiquetas& list, QWidget* parent);

} // namespace faunora
