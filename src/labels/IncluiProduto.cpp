#include "labels/IncluiProduto.h"

#include "core/ProcessContext.h"
#include "core/routines/LoyaltyFactors.h"
#include "core/routines/ProductPromotion.h"
#include "core/routines/PromotionsOfDay.h"
#include "labels/HandOver.h"
#include "labels/ShelfLabelList.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>
#include <cmath>

namespace faunora {

namespace {

const QString kTwoDecimals = QStringLiteral("0.00");

// The product code as the central tables hold it (a whole number), or empty when it is none (a
// partner sheet may carry any text): then the promotion and scheduled-price look-ups are skipped.
QString numericCode(const QString& code)
{
    double number = 0;
    if (!parseNumberBR(code, &number) || number != std::floor(number) || std::fabs(number) > 9e15)
        return QString();
    return QString::number(qint64(number));
}

// The promotion in force today at this store, as every screen chooses it, its prices as every
// screen shows them. A NULL column leaves its cell as it was.
void promotionInForce(SqlSession& db, const QString& code, QStringList& row)
{
    QSqlQuery q = db.query(chosenPromotionStatement(QStringLiteral("Tipo, ARG1, ARG2, ARG3, DataFinal, loja")),
                           chosenPromotionStatementValues(code, Hoje(), int(numLoja)));
    if (!q.next())
        return;
    const int cells[] = {colTipo, colArg1, colArg2, colArg3, colValidade, colLojas};
    for (int i = 0; i < 6; ++i)
        if (!q.value(i).isNull())
            row[cells[i]] = i == 4 ? Format(q.value(i)) : q.value(i).toString();
    const int args[] = {colArg1, colArg2, colArg3};
    for (int a = 0; a < 3; ++a)
        row[args[a]] = shownPromotionArgument(row[colTipo], a, row[args[a]]);
}

struct ScheduledPrice {
    double price = -1; // none
    QDate start;
};

// The scheduled sale price that starts soonest after today; a NULL price counts as none.
ScheduledPrice nextScheduledPrice(SqlSession& db, const QString& code)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT PrVenda, datainicio FROM precosnc WHERE produto = ?"
                                          " AND datainicio > ? ORDER BY datainicio LIMIT 1"),
                           {code, Hoje()});
    if (!q.next() || q.value(0).isNull())
        return {};
    return {q.value(0).toDouble(), q.value(1).toDate()};
}

bool takesScheduledPrice(const ProdutoEtiqueta& p, const ScheduledPrice& scheduled)
{
    const QString prompt = QStringList{
        QStringLiteral("Encontrado previsão de alteração para o produto:"),
        QStringLiteral("Produto: ") + p.descricao,
        QStringLiteral("Data Alteração: ") + scheduled.start.toString(QStringLiteral("dd/MM/yyyy")),
        QStringLiteral("Novo Valor: ") + Format(scheduled.price, kTwoDecimals),
        QString(),
        QString(),
        QStringLiteral("Utiliza esse valor para Etiqueta?"),
    }.join(QStringLiteral("\r\n"));
    return MsgBox(prompt, vbYesNo, QStringLiteral("Preço Futuro")) == vbYes;
}

// The loyalty price (from the current price) and how labels print it; both emptied unless the label
// price is above it.
void loyaltyPrice(const ProdutoEtiqueta& p, double currentPrice, QStringList& row)
{
    const QString found = BuscaFidelidade(p.codigo, p.classe, p.modelo, int(numLoja));
    const double factor = fatorDaFidelidade(found);
    if (factor > 0) {
        row[colFidelidade] = Format(factor * currentPrice, kTwoDecimals);
        row[colModoFidelidade] = layoutDaFidelidade(found);
    }
    if (!(numberOf(row[colPreco]) > numberOf(row[colFidelidade]))) {
        row[colFidelidade].clear();
        row[colModoFidelidade].clear();
    }
}

// The wholesale price of the product's model, one cent added; a NULL discount gives none.
void wholesalePrice(const ProdutoEtiqueta& p, double currentPrice, QStringList& row)
{
    CentralDb db = dbProdutos();
    const QVariant discount = db.scalar(
        QStringLiteral("SELECT DESCONTO FROM tabelaAtacado WHERE modelo = ? ORDER BY idtabelaAtacado LIMIT 1"),
        {p.modelo});
    if (!discount.isValid() || discount.isNull())
        return;
    const double percent = discount.toDouble();
    row[colPreco2] = Format(currentPrice * (100 - percent) / 100 + 0.01, kTwoDecimals);
    row[colPerc] = Format(percent, kTwoDecimals);
}

} // namespace

QStringList shelfLabelRow(const ProdutoEtiqueta& p, bool planilha)
{
    QStringList row(kShelfLabelColumns, QString());
    if (planilha)
        row[colTipo] = QStringLiteral("ZIDUVOR");

    ScheduledPrice scheduled;
    const QString code = numericCode(p.codigo);
    if (!code.isEmpty()) {
        CentralDb db = dbProdutos();
        promotionInForce(db, code, row);
        scheduled = nextScheduledPrice(db, code);
    }

    // A price field that is no number gets no scheduled, loyalty or wholesale price.
    bool priced = false;
    const double currentPrice = numberOf(p.preco, &priced);
    const bool higherLater = priced && scheduled.price > -1 && currentPrice < scheduled.price;
    row[colPreco] = higherLater && takesScheduledPrice(p, scheduled) ? CStr(scheduled.price) : p.preco;
    row[colCodigo] = p.codigo;
    row[colDescricao] = p.descricao;
    row[colBarra] = p.barra;
    row[colPeso] = p.peso;
    if (priced) {
        loyaltyPrice(p, currentPrice, row);
        wholesalePrice(p, currentPrice, row);
    }
    return row;
}

void IncluiProduto(ListaEtiquetas& list, const ProdutoEtiqueta& produto, bool planilha)
{
    list.add(shelfLabelRow(produto, planilha));
}

} // namespace faunora
