#pragma once
// The read-only grids of fixed columns that many screens show (the original's flex grid): whole-row
// selection, no editing in cells, column widths in twips. Either the column titles stand in a header
// row (`makeFlexGrid`), or, as most old forms kept them, in row 0 of the grid itself (`makeTitledGrid`).
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QTableView;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace faunora {

struct FlexColumn {
    const char* header; // UTF-8
    int width;          // twips; 0 hides the column
};

QTableWidget* makeFlexGrid(QWidget* parent, const QString& name, const FlexColumn* columns, int count, const QRect& where);

template <size_t N>
QTableWidget* makeFlexGrid(QWidget* parent, const QString& name, const FlexColumn (&columns)[N], const QRect& where)
{
    return makeFlexGrid(parent, name, columns, int(N), where);
}

// `Flex1` with the titles in row 0 (a fixed row that the rows' numbering counts, so row 1 is the
// first record), on the buttons' colour; no header row.
QTableWidget* makeTitledGrid(QWidget* parent, const QList<FlexColumn>& columns, const QRect& where);

// Whether a person sees the column: not hidden, and wider than the one-pixel columns that carry
// values out of sight in the old forms.
bool columnShown(const QTableView* grid, int column);

// Widens each column a person can see to at least its title (in the header, or in row 0 of a grid
// without one) at the grid's font: the widths of the old forms were made for a smaller font. The
// grids made here do it each time they are shown.
void fitColumnsToTitles(QTableView* grid);

// A cell of a column whose width is fixed by design and may cut its text: hovering shows it whole.
QTableWidgetItem* cellShownWholeOnHover(const QString& text);

// The grid's rows from `first` on hold `rows` (a missing cell is empty); rows before `first` stay.
void fillGridRows(QTableWidget* grid, const QList<QStringList>& rows, int first = 0);
// Rows 1 and on of a titled grid hold `rows`; row 0 keeps the titles.
inline void fillTitledRows(QTableWidget* grid, const QList<QStringList>& rows) { fillGridRows(grid, rows, 1); }

} // namespace faunora
