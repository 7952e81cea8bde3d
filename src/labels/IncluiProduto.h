#pragma once
// The shelf-label look-up: one product becomes one list row with its promotion in force at this store
// today, a scheduled sale price the user may take for the label, its loyalty price and its wholesale
// price.
#include <QStringList>

namespace faunora {

class ListaEtiquetas;

// The product fields of the search screen, as text (numbers in the regional form).
struct ProdutoEtiqueta {
    QString codigo;
    QString descricao;
    QString barra;
    QString preco;
    QString modelo;
    QString peso;
    QString classe; // loyalty class
};

// The sixteen cells of the product's row. `planilha`: the product comes from the partner's price
// sheet, whose rows are of type "ZIDUVOR" unless a promotion gives one. Asks "Preço Futuro" when a
// higher scheduled price comes.
QStringList shelfLabelRow(const ProdutoEtiqueta& produto, bool planilha);

// Adds the product's row to the list (its control line) and a new control line.
void IncluiProduto(ListaEtiquetas& list, const ProdutoEtiqueta& produto, bool planilha);

} // namespace faunora
