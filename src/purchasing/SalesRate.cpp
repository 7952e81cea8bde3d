// Sales rates of an order's lines from the monthly sales (giroLoja): the default three-month rate,
// the formulas of "Fórmula do Giro" (and the older recalculation nothing calls) and the seven-month
// history. Every figure is one grouped statement over the lines' codes.
#include "purchasing/OrderPreview.h"

#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/VbFormat.h"
#include "purchasing/OrderColumns.h"
#include "purchasing/SetQueries.h"

#include <QSqlQuery>

namespace faunora {

namespace {

// Rounded to a whole number, a half to the even neighbour.
double arredondado(const QVariant& giro) { return CLng(giro.toDouble()); }

QDate inicioDoMes(const QDate& d) { return QDate(d.year(), d.month(), 1); }

// A statement's aggregate and conditions on giroLoja `g`, with their bound values.
struct Consulta {
    QString agregado;
    QString condicao;
    QVariantList params;
};

// Which months of which stores a rate takes: months with sales above 0 from `de` up to (not
// including) `ate`; a store's rows by a "contains" pattern of its name.
struct Regra {
    enum class Agregado { Media, Maxima, SomaPorTres };
    Agregado agregado;
    bool semVerdalia; // the centre leaves the partner out
    QDate de;
    QDate ate;
};

QString agregadoSql(Regra::Agregado a)
{
    switch (a) {
    case Regra::Agregado::Media:
        return QStringLiteral("AVG(g.quantidade)");
    case Regra::Agregado::Maxima:
        return QStringLiteral("MAX(g.quantidade)");
    case Regra::Agregado::SomaPorTres:
        return QStringLiteral("SUM(g.quantidade) / 3");
    }
    return {};
}

// The store condition: a store's rows, or for the centre every store's but its own and the grand
// totals (and the partner's unless it counts).
Consulta consultaDe(const Regra& regra, const QString& loja)
{
    Consulta c{agregadoSql(regra.agregado), QStringLiteral("g.loja LIKE ? "), {likeContains(loja)}};
    if (loja == kLojaCD)
        c.condicao = QStringLiteral("g.loja NOT LIKE ? AND g.loja NOT LIKE '%Gran%Total%' ") +
                     (regra.semVerdalia ? QStringLiteral("AND g.loja NOT LIKE '%VERDALIA%' ") : QString());
    c.condicao += QStringLiteral("AND g.mes >= ? AND g.mes < ? AND g.quantidade > 0 ");
    c.params << regra.de << regra.ate;
    return c;
}

// Column 5 of every line from one grouped statement (product, figure): the figure rounded, or 0.
void escreveGiros(SqlSession& db, OrderRows& rows, const QString& sql, const QVariantList& params, const QStringList& codigos)
{
    QHash<QString, QVariant> giros;
    queryInChunks(db, sql, params, textValues(codigos), [&](const QSqlQuery& q) { giros.insert(q.value(0).toString(), q.value(1)); });
    OrderRows::Batch lote(rows);
    for (int r = 1; r <= rows.lastRow(); ++r) {
        const QVariant giro = giros.value(rows.text(Grid::Flex1, r, kCodLive));
        rows.setText(Grid::Flex1, r, kGiro1Mes, giro.isNull() ? QStringLiteral("0") : orderCellText(arredondado(giro)));
    }
}

void giroDasLinhas(SqlSession& db, OrderRows& rows, const Consulta& c, const QStringList& codigos)
{
    escreveGiros(db, rows,
                 QStringLiteral("SELECT g.idProduto, ") + c.agregado + QStringLiteral(" FROM giroLoja g WHERE ") + c.condicao +
                     QStringLiteral("AND g.idProduto IN (%1) GROUP BY g.idProduto"),
                 c.params, codigos);
}

// Adds to each substitute's line the rounded figure of the product it replaces (of the order's model,
// of the group "FARMACIA", or of any model for the centre's list); a leaving product adds to one line.
void somaGirosDosSubstitutos(SqlSession& db, OrderRows& rows, const Consulta& c, const QString& origem)
{
    QString origemSql;
    QVariantList origemParams;
    if (origem == kOrigemFarmacia) {
        origemSql = QStringLiteral("AND p.config2 = ? ");
        origemParams << origem;
    } else if (origem != kOrigemCDFaunora) {
        origemSql = QStringLiteral("AND p.config3 = ? ");
        origemParams << origem;
    }
    QSqlQuery q = db.query(QStringLiteral("SELECT s.codFica, ") + c.agregado +
                               QStringLiteral(" FROM giroLoja g JOIN produtos p ON p.codigo = g.idProduto"
                                              " JOIN (SELECT codSai, MIN(codFica) AS codFica FROM produtosSubstitutos GROUP BY codSai) s"
                                              " ON s.codSai = p.codigo WHERE ") +
                               c.condicao + origemSql + QStringLiteral("GROUP BY p.codigo, s.codFica"),
                           c.params + origemParams);
    if (!q.next())
        return;
    const QHash<QString, QList<int>> linhas = rows.rowsByText(kCodLive);
    OrderRows::Batch lote(rows);
    do {
        for (int r : linhas.value(q.value(0).toString()))
            rows.setText(Grid::Flex1, r, kGiro1Mes,
                         orderCellText(orderCellNumber(rows.text(Grid::Flex1, r, kGiro1Mes)) + arredondado(q.value(1))));
    } while (q.next());
}

// The first day of a month typed as mm/aaaa; nothing (and the user told) for anything else.
std::optional<QDate> mesDigitado(const QString& texto)
{
    const QDate d = QDate::fromString(QStringLiteral("01/") + texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (d.isValid())
        return d;
    MsgBox(QStringLiteral("Mês inválido: \"%1\".\nInforme os meses do período como mm/aaaa, por exemplo 01/2026.").arg(texto.trimmed()),
           vbExclamation, QStringLiteral("Fórmula do Giro"));
    return std::nullopt;
}

bool formulaDePeriodo(OrderPreview::FormulaGiro f)
{
    return f == OrderPreview::FormulaGiro::MediaPeriodo || f == OrderPreview::FormulaGiro::MaximaPeriodo;
}

bool formulaDeMedia(OrderPreview::FormulaGiro f)
{
    return f == OrderPreview::FormulaGiro::Media3 || f == OrderPreview::FormulaGiro::MediaPeriodo;
}

// The months a formula takes: from the first to the last month (both first days); nothing when a
// typed month is refused.
std::optional<std::pair<QDate, QDate>> mesesDaFormula(OrderPreview::FormulaGiro f, const QString& de, const QString& ate)
{
    if (!formulaDePeriodo(f)) {
        const QDate atual = inicioDoMes(Hoje());
        return std::pair{atual.addMonths(-3), atual};
    }
    const std::optional<QDate> primeiro = mesDigitado(de);
    if (!primeiro)
        return std::nullopt;
    const std::optional<QDate> ultimo = mesDigitado(ate);
    if (!ultimo)
        return std::nullopt;
    return std::pair{*primeiro, *ultimo};
}

} // namespace

void OrderPreview::CalculaGiro()
{
    const QDate atual = inicioDoMes(Hoje());
    Regra regra{Regra::Agregado::Media, !currentOrderManagerChoices().giroVerdalia, atual.addMonths(-3), atual};
    if (lojaEhCD())
        regra.agregado = Regra::Agregado::SomaPorTres;
    CentralDb db = dbProdutos();
    giroDasLinhas(db, *m_rows, consultaDe(regra, loja), codigosDasLinhas());
    // The partner's sales always count in a substitute's share.
    regra.semVerdalia = false;
    somaGirosDosSubstitutos(db, *m_rows, consultaDe(regra, loja), origem);
}

bool OrderPreview::RecalculaGiro(FormulaGiro formula, const QString& de, const QString& ate)
{
    const auto meses = mesesDaFormula(formula, de, ate);
    if (!meses)
        return false;
    const QString agregado = formulaDeMedia(formula) ? QStringLiteral("AVG") : QStringLiteral("MAX");
    const QVariantList janela{meses->first, meses->second};
    CentralDb db = dbProdutos();
    if (!lojaEhCD()) {
        escreveGiros(db, *m_rows,
                     QStringLiteral("SELECT g.idProduto, ") + agregado +
                         QStringLiteral("(g.quantidade) FROM giroLoja g WHERE g.loja = ? AND g.mes >= ? AND g.mes <= ?"
                                        " AND g.idProduto IN (%1) GROUP BY g.idProduto"),
                     QVariantList{loja} + janela, codigosDasLinhas());
        return true;
    }
    // The centre: every store's sales of a month together, its own and (unless ticked) the partner's left out.
    const QString semVerdalia = currentOrderManagerChoices().giroVerdalia ? QString() : QStringLiteral(" AND g.loja <> 'VERDALIA'");
    escreveGiros(db, *m_rows,
                 QStringLiteral("SELECT t.idProduto, ") + agregado +
                     QStringLiteral("(t.qtd) FROM (SELECT g.idProduto, g.mes, SUM(g.quantidade) AS qtd FROM giroLoja g"
                                    " WHERE g.loja <> 'CD'") +
                     semVerdalia +
                     QStringLiteral(" AND g.mes >= ? AND g.mes <= ? AND g.idProduto IN (%1) GROUP BY g.idProduto, g.mes) t"
                                    " GROUP BY t.idProduto"),
                 janela, codigosDasLinhas());
    return true;
}

bool OrderPreview::CalculaGiroOpcao(FormulaGiro formula, const QString& de, const QString& ate)
{
    auto meses = mesesDaFormula(formula, de, ate);
    if (!meses)
        return false;
    Regra regra{formulaDeMedia(formula) ? Regra::Agregado::Media : Regra::Agregado::Maxima,
                !currentOrderManagerChoices().giroVerdalia, meses->first, meses->second};
    // A range ends before the day after its last month's first day.
    if (formulaDePeriodo(formula))
        regra.ate = meses->second.addDays(1);
    if (lojaEhCD() && regra.agregado == Regra::Agregado::Media)
        regra.agregado = Regra::Agregado::SomaPorTres;
    CentralDb db = dbProdutos();
    giroDasLinhas(db, *m_rows, consultaDe(regra, loja), codigosDasLinhas());
    // At the centre a replaced product's maximum is divided by 3 as well.
    Consulta substitutos = consultaDe(regra, loja);
    if (lojaEhCD() && regra.agregado == Regra::Agregado::Maxima)
        substitutos.agregado = QStringLiteral("MAX(g.quantidade) / 3");
    somaGirosDosSubstitutos(db, *m_rows, substitutos, origem);
    return true;
}

void OrderPreview::CarregaHistoricoGiro()
{
    // The month of each history column, from its header.
    QHash<QDate, int> colunaDoMes;
    for (int c = 0; c < gridColumnCount(Grid::Flex_Giro); ++c)
        colunaDoMes.insert(historyHeaderMonth(m_rows->text(Grid::Flex_Giro, 0, c)), c);
    const QDate desde = inicioDoMes(Hoje()).addMonths(-(gridColumnCount(Grid::Flex_Giro) - 1));
    QString sql;
    QVariantList params;
    if (!lojaEhCD()) {
        sql = QStringLiteral("SELECT g.idProduto, g.mes, g.quantidade FROM giroLoja g WHERE g.loja = ? AND g.mes >= ?"
                             " AND g.idProduto IN (%1)");
        params << loja << desde;
    } else {
        sql = QStringLiteral("SELECT g.idProduto, g.mes, SUM(g.quantidade) FROM giroLoja g WHERE g.loja <> 'CD'") +
              (currentOrderManagerChoices().giroVerdalia ? QString() : QStringLiteral(" AND g.loja <> 'VERDALIA'")) +
              QStringLiteral(" AND g.mes >= ? AND g.idProduto IN (%1) GROUP BY g.idProduto, g.mes");
        params << desde;
    }
    const QHash<QString, QList<int>> linhas = m_rows->rowsByText(kCodLive);
    OrderRows::Batch lote(*m_rows);
    for (int r = 1; r <= m_rows->lastRow(); ++r)
        for (int c = 0; c < gridColumnCount(Grid::Flex_Giro); ++c)
            m_rows->setText(Grid::Flex_Giro, r, c, QString());
    CentralDb db = dbProdutos();
    queryInChunks(db, sql, params, textValues(codigosDasLinhas()), [&](const QSqlQuery& q) {
        const int c = colunaDoMes.value(q.value(1).toDate(), -1);
        if (c < 0)
            return;
        for (int r : linhas.value(q.value(0).toString()))
            m_rows->setText(Grid::Flex_Giro, r, c, orderCellText(q.value(2).toDouble()));
    });
    historicoCarregado = true;
}

} // namespace faunora
