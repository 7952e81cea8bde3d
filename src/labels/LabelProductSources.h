#pragma once
// Where the shelf-label search finds its products: the product table, or the partner's price sheet
// (sheet "tabela" of a workbook the user picks); and the lists of barcodes or descriptions imported
// from a text file or a workbook.
#include "labels/IncluiProduto.h"
#include "platform/Workbook.h"

#include <QList>
#include <optional>

namespace faunora {

// The active product with exactly this barcode (of several, the first by description). The text is
// the whole pattern, so typed "%" and "_" keep their meaning.
std::optional<ProdutoEtiqueta> productByBarcode(const QString& barcode);
// Active products, unit other than "IN", whose description begins with the text ("%" and "_" typed
// keep their meaning), in description order.
QList<ProdutoEtiqueta> productsByDescription(const QString& text);

// The partner's price sheet: columns codigo, descricao, cod_alt, preco, peso (a missing column gives
// empty fields); no model and no loyalty class. Searched in the sheet's own order.
class PriceSheet {
public:
    // Raises WorkbookError when the file cannot be read or has no sheet "tabela".
    static PriceSheet open(const QString& path);

    int rowCount() const { return m_sheet.rowCount(); }
    std::optional<ProdutoEtiqueta> byBarcode(const QString& barcode) const;
    // Rows whose description begins with the text, case aside ("*" and "?" typed are wildcards).
    QList<ProdutoEtiqueta> byDescription(const QString& text) const;

private:
    explicit PriceSheet(WorkbookSheet sheet) : m_sheet(std::move(sheet)) {}
    ProdutoEtiqueta product(int row) const;
    QString cell(int row, const char* column) const;

    WorkbookSheet m_sheet;
};

// The entries of an imported list: the first field of every line after the header line of a text
// file (a name ending in "TXT", any case; Windows-1252, fields separated by commas), else the first
// column of the workbook's sheet "Data" after its header row. Empty entries are left out. Raises
// WorkbookError when the file cannot be read or lacks the sheet.
QStringList importedListEntries(const QString& path);

// An entry as the search box receives it: a number written with at least twelve digits (56781234 ->
// 000056781234), any other text as it stands.
QString importedEntryText(const QString& entry);

} // namespace faunora
