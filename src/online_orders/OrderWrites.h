#pragma once
// The rows one online-shop order writes: its receipt, its order row, its customer and its lines, and
// the update of an order already imported. Every value is bound; the callers decide what goes
// together in one transaction.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace faunora {

class PedidoPlanilha;
class SqlSession;
struct ItemPlanilha;

// The two constants of the online sale, settings of the installation.
struct ConstantesEcommerce {
    QString cnpj;        // FAUNORA_CNPJ_ECOMMERCE, 14 digits: the receipt's CodigoLoja
    qint64 numeroLoja;   // FAUNORA_NUMERO_LOJA_ECOMMERCE, 9 digits: the receipt's NumeroLoja
};
// Raises RefusedInput naming the setting that is missing or malformed.
ConstantesEcommerce constantesEcommerce();

// The position the geocoding gave, each coordinate "0" when it is no number.
struct Coordenadas {
    QString latitude = QStringLiteral("0");
    QString longitude = QStringLiteral("0");
};
Coordenadas coordenadasLidas(const QString& latitude, const QString& longitude);

// What keeps a new order from being written: its failed cells and the values that do not fit their
// columns (checked against the tables' definitions, before anything is written).
QStringList impedimentosDoPedidoNovo(SqlSession& db, const PedidoPlanilha& pedido);
// The same for the update of an order already imported.
QStringList impedimentosDoPedidoConhecido(SqlSession& db, const PedidoPlanilha& pedido);
// The same for a line.
QStringList impedimentosDaLinha(SqlSession& db, const ItemPlanilha& item);

// The receipt of a new order; returns its idcupomFiscal.
qint64 gravaCupom(SqlSession& db, const PedidoPlanilha& pedido, const ConstantesEcommerce& constantes);
// The order row (a row of the same code keeps its columns but takes the position and `passo`); a
// new row starts as "NOVO".
void gravaPedido(SqlSession& db, const PedidoPlanilha& pedido, const Coordenadas& posicao);
// The buyer: a new customer, or a known CPF's e-mail, last purchase and delivery address.
void gravaCliente(SqlSession& db, const PedidoPlanilha& pedido);
// An order imported before: its receipt's state and operation text, and its platform state.
void atualizaPedidoConhecido(SqlSession& db, const PedidoPlanilha& pedido, qint64 idCupomFiscal);

// One line ready to write: its receipt found.
struct LinhaDoCupom {
    const ItemPlanilha* item;
    qint64 idCupomFiscal;
};
// Writes the lines in blocks (a repeated line only takes its new Observacao). A block the database
// refuses is written line by line; the lines refused then are returned with the reason. A server
// out of reach stops the writing (DbError).
QList<QPair<const ItemPlanilha*, QString>> gravaLinhas(SqlSession& db, const QList<LinhaDoCupom>& linhas);

} // namespace faunora
