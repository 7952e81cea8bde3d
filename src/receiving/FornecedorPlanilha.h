#pragma once
// The supplier data of products from a workbook: the sheet "Sheet", its first row the column names;
// the product's code in the 1st column, what shows progress in the 3rd, the supplier's product code,
// unit and conversion factor in the 17th, 18th and 19th, and the columns "CPF/CNPJ", "Fornecedor"
// and "Peso Líquido".
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace faunora {

class SqlSession;
class WorkbookSheet;

struct FornecedorDaPlanilha {
    qint64 codigo = 0;
    QVariantList valores; // code, CNPJ, name, supplier's code, unit, factor, weight (NULL keeps the stored one)
};

struct PlanilhaFornecedores {
    QList<FornecedorDaPlanilha> linhas;
    QStringList recusadas; // "Linha 5 (produto 2028): Peso Líquido: não é um número"
};

// Every data row read and checked against its columns. A factor whose leading number is 0 (or that
// does not begin with a number) is 1; an empty weight keeps the product's; a row without a code is
// passed over; a code that is no whole number, a factor or a weight that is no number, or a value
// that does not fit its column leaves the row out, named. WorkbookError when a named column is
// missing or the sheet has fewer than 19 columns. `progresso` gets each row's 3rd column as it is read.
PlanilhaFornecedores lePlanilhaFornecedores(SqlSession& db, const WorkbookSheet& folha,
                                            const std::function<void(const QString&)>& progresso = {});

// Writes the rows in one transaction (a product on several rows takes its last). A code no product
// has changes nothing. Each change marks the product for the ERP connector.
void gravaFornecedores(SqlSession& db, const QList<FornecedorDaPlanilha>& linhas);

} // namespace faunora
