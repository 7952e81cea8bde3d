/*
 * Builds a read-only table with its titles in row 0 and fills the records below them.
 * gradeComTitulos hides Qt's own headers and creates the grid with that one row; preencheLinhas
 * then resizes it and replaces the rows beneath, so it can be called again for a new result.
 */
#include "catalogue/TitledGrid.h"

#include "platform/FormHelpers.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

namespace faunora {

QTableWidget* gradeComTitulos(QWidget* pai, const QList<FlexColumn>& colunas, const QRect& onde)
{
    auto* grade = new QTableWidget(1, int(colunas.size()), pai);
    grade->setObjectName(QStringLiteral("Flex1"));
    grade->setGeometry(onde);
    grade->horizontalHeader()->hide();
    grade->verticalHeader()->hide();
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int c = 0; c < colunas.size(); ++c) {
        auto* titulo = new QTableWidgetItem(QString::fromUtf8(colunas[c].header));
        titulo->setBackground(grade->palette().button());
        grade->setItem(0, c, titulo);
        grade->setColumnWidth(c, twips(colunas[c].width));
    }
    return grade;
}

void preencheLinhas(QTableWidget* grade, const QList<QStringList>& linhas)
{
    // Done before signals are blocked, since the view must learn of added and removed rows.
    grade->setRowCount(1 + int(linhas.size()));
    // With no records the notice below would span row 1 to row 0.
    if (linhas.isEmpty())
        return;
    QAbstractItemModel* modelo = grade->model();
    {
        // One change notice for the whole block instead of one per cell: a search fills thousands.
        const QSignalBlocker quieto(modelo);
        // Record r goes to row r + 1; value(c) gives an empty cell where a record has fewer texts
        // than columns.
        for (int r = 0; r < linhas.size(); ++r)
            for (int c = 0; c < grade->columnCount(); ++c)
                grade->setItem(r + 1, c, new QTableWidgetItem(linhas[r].value(c)));
    }
    emit modelo->dataChanged(modelo->index(1, 0), modelo->index(int(linhas.size()), grade->columnCount() - 1));
}

} // namespace faunora
