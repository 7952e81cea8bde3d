#pragma once
// The grids of the request screens: read-only rows, a header row, widths in twips.
#include <QColor>
#include <QFont>
#include <QString>

class QTableWidget;
class QWidget;

namespace faunora {

struct RequestGridColumn {
    const char* header;
    int widthTwips;
    Qt::Alignment alignment;
};

QTableWidget* makeRequestGrid(QWidget* parent, const char* name, const QFont& font, int columns);
// Back to the header row alone, with the headers and widths given.
void setupRequestGrid(QTableWidget* grid, const RequestGridColumn* columns, int count);
void setRequestCell(QTableWidget* grid, int row, int column, const QString& text, Qt::Alignment alignment,
                    const QColor& background);

} // namespace faunora
