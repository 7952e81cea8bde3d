#pragma once
// Saves everything a grid shows, header row included, as a new workbook (.xlsx) with one sheet:
// grid cell (r, c) becomes sheet cell (r + 1, c + 1).
#include <QString>

class QAbstractItemModel;
class QTableView;

namespace faunora {

class WorkbookSheet;

// What kind of cell each value of the grid becomes.
enum class TiposDeCelula {
    // Numbers of the model are numbers, everything else text.
    DoModelo,
    // Texts as a person types them into a sheet: one beginning with "'" is a text without it (a
    // barcode keeps its leading zeros), a pt-BR number ("12", "2,5", "1.234,5") a number, anything
    // else text; numbers of the model stay numbers.
    ComoDigitadas,
};

// A grid whose header row is its own row 0 (as a flexible grid keeps its fixed rows): every cell of
// the model is copied in place, as `tipos` says (NaN and infinity as empty cells); empty cells stay
// empty. Throws std::runtime_error when the file cannot be written; an earlier file of the same name
// is then left as it was.
void ExportaExcel(const QAbstractItemModel& grade, const QString& arquivo,
                  TiposDeCelula tipos = TiposDeCelula::DoModelo);

// A table view or table widget: its horizontal header, when shown, becomes the sheet's first row and
// the model's rows follow; the row numbers of the vertical header are not copied.
void ExportaExcel(const QTableView& grade, const QString& arquivo, TiposDeCelula tipos = TiposDeCelula::DoModelo);

// A sheet as read or made (only its cells present are written), under its own name: a copy that reads
// again as the sheet it copies.
void ExportaPlanilha(const WorkbookSheet& folha, const QString& arquivo);

} // namespace faunora
