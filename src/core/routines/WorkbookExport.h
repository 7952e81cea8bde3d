#pragma once
// Saves everything a grid shows, header row included, as a new workbook (.xlsx) with one sheet:
// grid cell (r, c) becomes sheet cell (r + 1, c + 1).
#include <QString>

class QAbstractItemModel;
class QTableView;

namespace faunora {
class WorkbookSheet;
}

namespace faunora {

// A grid whose header row is its own row 0 (as a flexible grid keeps its fixed rows): every cell of
// the model is copied in place. Numbers of the model are written as numbers (NaN and infinity as
// empty cells), everything else as text; empty cells stay empty. Throws std::runtime_error when the
// file cannot be written; an earlier file of the same name is then left as it was.
void ExportaExcel(const QAbstractItemModel& grade, const QString& arquivo);

// A table view or table widget: its horizontal header, when shown, becomes the sheet's first row and
// the model's rows follow; the row numbers of the vertical header are not copied.
void ExportaExcel(const QTableView& grade, const QString& arquivo);

// A sheet as read or made (only its cells present are written), under its own name: a copy that reads
// again as the sheet it copies.
void ExportaPlanilha(const WorkbookSheet& folha, const QString& arquivo);

} // namespace faunora
