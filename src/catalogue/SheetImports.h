#pragma once
// The smaller workbook tools of the catalogue: supplier prices (with a result per row in a copy of
// the workbook), category links, and dimensions and weights.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace faunora {

class WorkbookSheet;
using EmTrabalho = std::function<void(const QString&)>;

// Supplier prices: every registered barcode gets its cost components and price rows through the
// purchase-cost routine; the result of each row ("Sem Cadastro", "Alterado com Sucesso - <descr>", or
// why the routine refused it) is returned in row order.
QStringList importaPrecosFornecedor(const WorkbookSheet& folha, const EmTrabalho& emTrabalho = {});
// A copy of the sheet (its name too) with the results in its "Retorno" column (added as the last
// column when the sheet has none).
WorkbookSheet folhaComRetorno(const WorkbookSheet& folha, const QStringList& retornos);
// "<folder>/<name>_Retorno.xlsx" beside the workbook.
QString arquivoDeRetorno(const QString& planilha);

// Category links: one per row, a pair already linked is left as it is. Rows whose codes are no
// whole numbers are returned as refused ("Linha N: ...").
QStringList importaCategorias(const WorkbookSheet& folha, const EmTrabalho& emTrabalho = {});

// Dimensions and weights by product code or barcode; an empty cell keeps the column, "," is the
// decimal. Returns the refused rows: no such product, a value that names two products, a value that
// is no number.
QStringList importaDimensoes(const WorkbookSheet& folha, const EmTrabalho& emTrabalho = {});

} // namespace faunora
