#pragma once
// The old forms' flexible grid as the catalogue's screens use it: row 0 holds the column titles (a
// fixed row that the rows' numbering counts, so row 1 is the first record), whole rows selected, no
// editing, widths in twips.
#include "core/screens/FlexGrid.h"

#include <QList>
#include <QRect>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace faunora {

QTableWidget* gradeComTitulos(QWidget* pai, const QList<FlexColumn>& colunas, const QRect& onde);
// Rows 1 and on hold `linhas`; row 0 keeps the titles.
void preencheLinhas(QTableWidget* grade, const QList<QStringList>& linhas);

} // namespace faunora
