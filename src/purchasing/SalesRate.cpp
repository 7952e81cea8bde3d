// The sales rate of the last three whole months: a store's mean over the months it sold in, the
// distribution centre's network sales divided by 3; substitutes add the rate of what they replace.
#include "purchasing/OrderPreview.h"

#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/VbFormat.h"
#include "purchasing/OrderColumns.h"
#include "purchasing/SetQueries.h"

#include <QSqlQuery>

namespace faunora {

namespace {

// Rounded to a whole number, a half to the even neighbour.
double arredondado(const QVariant& giro) { return CLng(giro.toDouble()); }

// The head and store condition of the rate statements, with their bound values.
struct RegraDaLoja {
    QString cabeca;
    QString condicao;
    QVariantList params;
};

RegraDaLoja regraDaLoja(const QString& loja, bool semVerdalia)
{
    if (loja != kLojaCD)
        return {QStringLiteral("AVG(g.quantidade)"), QStringLiteral("g.loja LIKE ? "), {likeContains(loja)}};
    return {QStringLiteral("SUM(g.quantidade) / 3"),
            QStringLiteral("g.loja NOT LIKE ? AND g.loja NOT LIKE '%Gran%Total%' ") +
                (semVerdalia ? QStringLiteral("AND g.loja NOT LIKE '%VERDALIA%' ") : QString()),
            {likeContains(loja)}};
}

} // namespace

void OrderPreview::CalculaGiro()
{
    const QDate hoje = Hoje();
    const QDate fim(hoje.year(), hoje.month(), 1);
    const QVariantList janela{fim.addMonths(-3), fim};
    OrderRows::Batch lote(*m_rows);
    CentralDb db = dbProdutos();

    const RegraDaLoja regra = regraDaLoja(loja, !currentOrderManagerChoices().giroVerdalia);
    QVariantList codigos;
    for (const QString& c : codigosDasLinhas())
        codigos << c;
    QHash<QString, QVariant> giros;
    queryInChunks(db,
                  QStringLiteral("SELECT g.idProduto, ") + regra.cabeca + QStringLiteral(" FROM giroLoja g WHERE ") + regra.condicao +
                      QStringLiteral("AND g.mes >= ? AND g.mes < ? AND g.quantidade > 0 AND g.idProduto IN (%1) GROUP BY g.idProduto"),
                  regra.params + janela, codigos, [&](const QSqlQuery& q) { giros.insert(q.value(0).toString(), q.value(1)); });
    for (int r = 1; r <= m_rows->lastRow(); ++r) {
        const QVariant giro = giros.value(m_rows->text(Grid::Flex1, r, kCodLive));
        m_rows->setText(Grid::Flex1, r, kGiro1Mes, giro.isNull() ? QStringLiteral("0") : orderCellText(arredondado(giro)));
    }

    // Substitutes: the partner's sales always count here. A leaving product adds to one line only.
    const RegraDaLoja regraSub = regraDaLoja(loja, false);
    QString origemSql;
    QVariantList origemParams;
    if (origem == kOrigemFarmacia) {
        origemSql = QStringLiteral("AND p.config2 = ? ");
        origemParams << origem;
    } else if (origem != kOrigemCDFaunora) {
        origemSql = QStringLiteral("AND p.config3 = ? ");
        origemParams << origem;
    }
    QSqlQuery q = db.query(QStringLiteral("SELECT s.codFica, ") + regraSub.cabeca +
                               QStringLiteral(" FROM giroLoja g JOIN produtos p ON p.codigo = g.idProduto"
                                              " JOIN (SELECT codSai, MIN(codFica) AS codFica FROM produtosSubstitutos GROUP BY codSai) s"
                                              " ON s.codSai = p.codigo WHERE ") +
                               regraSub.condicao + QStringLiteral("AND g.mes >= ? AND g.mes < ? AND g.quantidade > 0 ") + origemSql +
                               QStringLiteral("GROUP BY p.codigo, s.codFica"),
                           regraSub.params + janela + origemParams);
    if (!q.next())
        return;
    const QHash<QString, QList<int>> linhas = m_rows->rowsByText(kCodLive);
    do {
        for (int r : linhas.value(q.value(0).toString()))
            m_rows->setText(Grid::Flex1, r, kGiro1Mes,
                            orderCellText(orderCellNumber(m_rows->text(Grid::Flex1, r, kGiro1Mes)) + arredondado(q.value(1))));
    } while (q.next());
}

} // namespace faunora
