#pragma once
// The new-product sheet import: each row of the sheet "Sheet" registers a product, or refreshes the
// register data of the product of its barcode, records its price rows where the price or a cost
// changed, and the run ends by recomputing the final cost of every product.
#include <QString>
#include <QStringList>
#include <functional>

namespace faunora {

class WorkbookSheet;

struct ResultadoImportacao {
    int gravadas = 0;
    int puladas = 0;            // the chain's own brand
    QStringList recusadas;      // "Linha N: reason", written nothing
};

// Every column must exist (WorkbookError otherwise, before anything is written). Each row is written
// whole or not at all; a row refused (a number cell empty or no number, no barcode, no code left below
// 99999, a key the price routine refuses) is listed and the import goes on. `emTrabalho` gets each
// row's description.
ResultadoImportacao importaProdutosNovos(const WorkbookSheet& folha,
                                         const std::function<void(const QString&)>& emTrabalho = {});

// The closing message: "Atualização concluida!" and the refused rows, if any.
QString mensagemFinal(const QString& concluido, const QStringList& recusadas);

// A text value as the import stores it: "," becomes ".", "|" becomes ",", "+" and "\" go.
QString limpaTextoPlanilha(QString texto);

// The sale and supplier units of a row: (sale unit, supplier unit).
std::pair<QString, QString> regraDeUnidades(const QString& unidadeProduto, const QString& unidadeFornecedor,
                                            double fator);

} // namespace faunora
