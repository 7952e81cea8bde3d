/*
 * Holds the rows of shelf labels waiting to be printed and prints them one window at a time. The
 * model keeps an empty control line as its last row, and add and remove both preserve it. Printing
 * passes through the global Parametro slots: handOverRow loads them from a row, labelWindowFor
 * chooses the window from the row's type and slot 7, and the window then reads the slots. Each row
 * overwrites the slots of the one before, so a row must be handed over, judged and shown before
 * the next begins.
 */
#include "labels/ShelfLabelList.h"

#include "core/ProcessContext.h"
#include "labels/HandOver.h"
#include "platform/ScreenRegistry.h"
#include "platform/VbFormat.h"

namespace faunora {

namespace {

// The order is that of ShelfLabelColumn, since headerData looks a title up by column number.
const char* const kHeaders[kShelfLabelColumns] = {
    "Cód", "Descri", "Cod.Barra", "Preco", "Preco 2", "(-)%", "Peso", "Ultima Atu", "$ FIDELIDADE",
    "TIPO", "ARG1", "ARG2", "ARG3", "VALIDADE", "LOJAS", "MODO_FIDELIDADE",
};

// The promotion types that have a window of their own; an empty type and "BRINDE" print the
// standard label (or the highlighted loyalty label), any other type prints nothing.
const struct {
    // Compared whole and with case by labelWindowFor: "pagleve" or "paglev" would not match
    // "PAGLEV".
    const char* tipo;
    const char* window;
} kPromotionWindows[] = {
    {"PAGLEV", "GONDOLAS_ZEBRA_PAG_LEV"},
    {"F_PAGLEV", "GONDOLAS_ZEBRA_PAG_LEV_FIDELIDADE"},
    {"PARTIR_P", "GONDOLAS_ZEBRA_PARTIR_PRECO"},
    {"F_PARTIR_P", "GONDOLAS_ZEBRA_PARTIR_PRECO_FIDELIDADE"},
    {"PARTIR_D", "GONDOLAS_ZEBRA_PARTIR_DESC"},
    {"OUTRA_D", "GONDOLAS_ZEBRA_PARTIR_OUTRA"},
    {"F_OUTRA_D", "GONDOLAS_ZEBRA_PARTIR_OUTRA_FIDELIDADE"},
    {"OUTRA_P", "GONDOLAS_ZEBRA_PARTIR_OUTRA_PRECO"},
    {"DE_POR", "GONDOLAS_ZEBRA_DE_POR"},
    {"6X", "GONDOLAS_ZEBRA_6X"},
    {"FIDELIDADE", "GONDOLAS_ZEBRA_FIDEL2"},
    {"ZIDUVOR", "GONDOLAS_ZIDUVOR"},
};

constexpr int kRowsForDividers = 14;
// Must equal the name in the table of otherLabelLayouts.
const QString kDivider = QStringLiteral("GONDOLAS_ZEBRA_DIVISOR");

QStringList emptyRow() { return QStringList(kShelfLabelColumns, QString()); }

void showDivider(const QString& text, QWidget* parent)
{
    Parametro[0] = text;
    openScreenModal(kDivider, parent);
}

} // namespace

// The list starts with its control line, so dataRows is 0 and add has a row 0 to fill.
ListaEtiquetas::ListaEtiquetas(QObject* parent) : QAbstractTableModel(parent), m_rows{emptyRow()} {}

// A valid parent means a cell, and in a flat table cells have no children, hence 0 here and in
// columnCount.
int ListaEtiquetas::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int ListaEtiquetas::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kShelfLabelColumns; }

QVariant ListaEtiquetas::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return cell(index.row(), index.column());
}

QVariant ListaEtiquetas::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kShelfLabelColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(kHeaders[section]);
}

// The row and column must exist, as nothing is checked here. Writing into the control line does
// not make it a data row; only add moves the line on.
void ListaEtiquetas::setCell(int row, int column, const QString& text)
{
    m_rows[row][column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

// The old control line is filled in place and a new one is inserted below it. With three labels,
// row 3 takes the cells and row 4 becomes the control line. Cells beyond the sixteenth are
// ignored.
void ListaEtiquetas::add(const QStringList& cells)
{
    const int line = controlLine();
    for (int c = 0; c < kShelfLabelColumns; ++c)
        m_rows[line][c] = cells.value(c);
    emit dataChanged(index(line, 0), index(line, kShelfLabelColumns - 1));
    beginInsertRows(QModelIndex(), line + 1, line + 1);
    m_rows.append(emptyRow());
    endInsertRows();
}

bool ListaEtiquetas::remove(int row)
{
    if (row < 0 || row >= controlLine())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    return true;
}

// The "1" cells only make the row look complete: its type opens the 6X label, whose filler reads
// no slot.
QStringList instalmentRow()
{
    QStringList row = emptyRow();
    row[colDescricao] = QStringLiteral("ETIQUETA GONDOLA 6X");
    row[colBarra] = QStringLiteral("789789789");
    for (int c = colPreco; c <= colFidelidade; ++c)
        row[c] = QStringLiteral("1");
    row[colTipo] = QStringLiteral("6X");
    return row;
}

QString rewrittenBarcode(const QString& barcode)
{
    if (barcode.size() < 5)
        return barcode;
    QString rewritten = barcode;
    // "7891234567895" becomes "7891?34567895". A second pass changes nothing, so a list can be
    // printed again.
    rewritten[4] = u'?';
    return rewritten;
}

// The rewritten barcode goes back into the list itself, so a list saved after printing is saved
// with the "?".
void handOverRow(ListaEtiquetas& list, int row)
{
    const QString barcode = rewrittenBarcode(list.cell(row, colBarra));
    list.setCell(row, colBarra, barcode);
    const auto cell = [&](int column) { return list.cell(row, column); };

    Parametro[0] = cell(colCodigo);
    // A second price is appended as cents in five digits: 12.50 gives 1250 and so ".01250" after
    // the barcode. An empty cell leaves the barcode alone.
    Parametro[1] = cell(colPreco2).isEmpty()
                       ? barcode
                       : barcode + "." + Format(numberOf(cell(colPreco2)) * 100, QStringLiteral("00000"));
    Parametro[2] = cell(colPerc);
    Parametro[3] = cell(colDescricao);
    const double price = numberOf(cell(colPreco));
    Parametro[4] = Format(price, QStringLiteral("0.00"));
    const double weight = numberOf(cell(colPeso));
    // The test avoids a division by zero. A price of 10 with a weight of 0.5 gives 20.
    Parametro[5] = weight == 0 ? QVariant(0) : QVariant(Format(price / weight, QStringLiteral("0.00")));
    Parametro[6] = cell(colUltimaAtu);
    Parametro[7] = cell(colFidelidade).isEmpty() ? QVariant(0) : QVariant(cell(colFidelidade));
    Parametro[9] = cell(colPeso);
    Parametro[16] = cell(colArg1);
    Parametro[17] = cell(colArg2);
    Parametro[18] = cell(colArg3);
    Parametro[19] = cell(colValidade);
}

// The type decides first, and a type with a window of its own ignores loyalty. For the rest, a
// loyalty price above 0 with "DESTAQUE" opens the highlighted label, with "SIMPLES" the standard
// label that keeps the price, and with any other mode the standard label with slot 7 cleared.
LabelChoice labelWindowFor(const QString& tipo, const QVariant& slot7, const QString& modo)
{
    for (const auto& p : kPromotionWindows)
        if (tipo == QLatin1String(p.tipo))
            return {QString::fromLatin1(p.window), false};
    if (!tipo.isEmpty() && tipo != QLatin1String("BRINDE"))
        return {};
    const bool loyalty = numberOf(slot7) > 0;
    if (loyalty && modo == QLatin1String("DESTAQUE"))
        return {QStringLiteral("GONDOLAS_ZEBRA_FIDEL_INAUGURA"), false};
    return {QStringLiteral("GONDOLAS_ZEBRA_4200"), !(loyalty && modo == QLatin1String("SIMPLES"))};
}

void ImprimeGondolas(ListaEtiquetas& list, QWidget* parent)
{
    // Decided once, before the loop, so the opening and closing cards print together or not at
    // all: 13 rows get neither, 14 get both.
    const bool dividers = list.dataRows() >= kRowsForDividers;
    if (dividers)
        showDivider(QStringLiteral("<<<< INICIO >>>>"), parent);
    for (int row = 0; row < list.dataRows(); ++row) {
        handOverRow(list, row);
        // Slot 7 has to be this row's already, so handOverRow comes first. It is cleared only
        // after the choice, which depends on it.
        const LabelChoice choice =
            labelWindowFor(list.cell(row, colTipo), Parametro[7], list.cell(row, colModoFidelidade));
        if (choice.window.isEmpty())
            continue;
        if (choice.zeroLoyalty)
            Parametro[7] = 0;
        openScreenModal(choice.window, parent);
    }
    if (dividers)
        showDivider(QStringLiteral(">>>> FINAL <<<<"), parent);
}

} // namespace faunora
