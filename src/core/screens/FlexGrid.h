#pragma once
// The read-only grid of fixed columns that many screens show (the original's flex grid): one header
// row, whole-row selection, no editing in cells, column widths in twips.
#include <QRect>
#include <QString>

class QTableWidget;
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

} // namespace faunora
