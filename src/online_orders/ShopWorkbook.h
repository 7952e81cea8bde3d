#pragma once
// The shop platform's order workbook: the sheet "pedidos" (one order a row) and the sheet "Itens"
// (one order line a row), columns found by name in any case and in any place. Every cell is turned
// into the value its column takes in the order row, the receipt and the customer, ready to bind: a
// text as read, a text without apostrophes, an amount with a decimal point, a day "yyyy-MM-dd", the
// column's default for an empty cell. What keeps a new order or a line from being written is listed
// with it, in the user's words, before anything is written.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace faunora {

class Workbook;
class WorkbookSheet;

// How a cell becomes the value of its column.
enum class Conversao {
    Texto,        // as read (a number as the regional settings write it)
    SemApostrofo, // as read, apostrophes removed
    Valor,        // an amount: comma or point as the decimal separator, written with a point
    Data,         // a day, "yyyy-MM-dd"
    Contagem,     // a whole number
};

struct ColunaPedido {
    const char* nome;       // as the order row spells it; the sheet's header may use any case
    Conversao conversao;
    const char* padrao;     // for an empty cell; nullptr: none
    bool exigida;           // a new order cannot be written without it
};

// The 59 columns of the sheet "pedidos", in the order the order row takes them.
const QList<ColunaPedido>& colunasPedido();
// The columns of the sheet "Itens".
const QStringList& colunasItens();

class PedidoPlanilha {
public:
    int linha = 0;        // the sheet's row number as a spreadsheet shows it (2 is the first order)
    QVariantList valores; // one per column of colunasPedido(): a text ('' for an empty text cell), or
                          // NULL where a day or a count has no value
    QStringList falhas;   // why the order could not be written as new ("Subtotal vazio", ...)

    // The value of the named column (any case).
    QVariant valor(const QString& coluna) const;
    QVariant valor(const char* coluna) const;
    QString texto(const char* coluna) const { return valor(coluna).toString(); }
    QString codigo() const { return texto("codigo"); }
    // Whether the buyer gave a CPF (blanks are none): only then is the order's customer written.
    bool temCpf() const { return !texto("cpf").trimmed().isEmpty(); }
    // The receipt's state: "C" for an order cancelled on the platform ("CAN..." in any case) or
    // collected in a store (any text in retiradaLoja, blanks too), else "A".
    QString situacao() const;
};

struct ItemPlanilha {
    int linha = 0;
    QString codigoPedido;
    QVariant codigoVariante;            // the product code as a number
    QString passoPedido;
    QString quantidade, subtotal, preco; // decimal texts with a point
    QStringList falhas;
};

// Both sheets read whole. A missing sheet or column raises WorkbookError naming it (every missing
// column of a sheet in one message); the item sheet is required only when there are orders.
struct PlanilhaPedidos {
    QList<PedidoPlanilha> pedidos;
    QList<ItemPlanilha> itens;
};
PlanilhaPedidos lePlanilhaPedidos(const Workbook& pasta);

QList<PedidoPlanilha> lePedidos(const WorkbookSheet& folha);
QList<ItemPlanilha> leItens(const WorkbookSheet& folha);

// A postal code as the customer row keeps it: a number of up to eight digits padded with zeros in
// front ("1310100" -> "01310100"); any other text as it stands.
QString cepComOitoDigitos(const QString& cep);

} // namespace faunora
