#pragma once
// The rows the online-shop orders write: receipts, order rows, customers and lines, and the update of
// an order already imported. Every value is bound; the caller decides what goes together in one
// transaction.
#include "online_orders/OrderRouting.h"

#include <QHash>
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
    QString cnpj;        // FAUNORA_CNPJ_ECOMMERCE, a CNPJ in capitals (core/routines/Cnpj.h): the receipt's CodigoLoja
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

// The receipt's Observacao: "PARCELAS: " and the number of instalments.
QString observacaoDoCupom(const PedidoPlanilha& pedido);

// A new order ready to be written: its cells checked, its address geocoded and its store chosen.
struct PedidoNovo {
    const PedidoPlanilha* pedido;
    Coordenadas posicao;
    LojaResponsavel loja;
};
// Writes the new orders' receipts, order rows (starting as "NOVO"; a row of the same code keeps its
// other columns but takes the position, `passo` and the store) and customers (a known CPF takes only
// the e-mail, the delivery address and the last purchase, found by CPF whether or not the customers'
// unique key on it is there yet: core/routines/CustomerByCpf.h; an order without a CPF writes none), a
// block of orders in a few statements. Returns each order's receipt by its code. An order whose
// receipt is there already fails the block (DbError, duplicateKey). The caller holds the transaction.
QHash<QString, qint64> gravaPedidosNovos(SqlSession& db, const QList<PedidoNovo>& novos,
                                         const ConstantesEcommerce& constantes);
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
