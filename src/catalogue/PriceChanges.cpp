/*
 * Reads sale-price starts and current promotions from the catalogue database and turns them into
 * semicolon-separated text. The price list takes two steps: alteracoesDoPeriodo returns a grid of
 * ready-formatted cells, and linhasAlteracoes joins whatever grid it is given without touching the
 * database. The promotions take one step, with linhasPromocoes querying and building its lines
 * together.
 */
#include "catalogue/PriceChanges.h"

#include "core/ProcessContext.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

namespace {

// A value in its default text form: dates "dd/MM/yyyy", numbers with the decimal comma, NULL empty.
QString textoPadrao(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return Format(v);
    // A plain toString would write a double with a decimal point; CStr gives the comma.
    if (v.typeId() == QMetaType::Double)
        return CStr(v.toDouble());
    return v.toString();
}

} // namespace

QList<QStringList> alteracoesDoPeriodo(const QDate& de, const QDate& ate)
{
    CentralDb db = dbProdutos();
    // The LEFT JOIN keeps a price whose product row is gone, with empty description and model.
    QSqlQuery q = db.query(QStringLiteral("SELECT p.CodigoProduto, pr.descr, pr.config3 AS Modelo, p.Preco, p.InicioVigencia"
                                          " FROM Precos p LEFT JOIN produtos pr ON pr.codigo = p.CodigoProduto"
                                          " WHERE p.tipopreco = 1 AND p.InicioVigencia >= ? AND p.InicioVigencia <= ?"
                                          " ORDER BY Modelo, pr.descr"),
                           {de.toString(Qt::ISODate), ate.toString(Qt::ISODate)});
    QList<QStringList> linhas;
    // A NULL price is tested before Format so that it stays an empty cell; toDate drops a time
    // part, so the last cell is a day only.
    while (q.next())
        linhas << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).isNull() ? QString() : Format(q.value(3), QStringLiteral("0.00")),
                              textoPadrao(q.value(4).toDate())};
    return linhas;
}

QStringList linhasAlteracoes(const QList<QStringList>& grade)
{
    QStringList linhas;
    for (const QStringList& l : grade)
        linhas << QStringLiteral("'") + l.join(u';') + u';';
    return linhas;
}

QStringList linhasPromocoes(const QDate& hoje, int loja)
{
    const QString dia = hoje.toString(Qt::ISODate);
    CentralDb db = dbProdutos();
    // The store number is padded before the "contains" match: store 5 is looked up as "05", since
    // a bare "5" would also match inside "15".
    QSqlQuery q = db.query(QStringLiteral("SELECT CodigoProduto, DescricaoProduto, Tipo, Arg1, Arg2, Arg3, DataInicio,"
                                          " DataFinal FROM promocoes WHERE EXIBE = 1 AND DataInicio <= ? AND DataFinal >= ?"
                                          " AND loja LIKE ? ORDER BY DescricaoProduto ASC"),
                           {dia, dia, likeContains(QStringLiteral("%1").arg(loja, 2, 10, QLatin1Char('0')))});
    QStringList linhas{QStringLiteral("Codigo;Descricao;Tipo;Arg1;Arg2;Arg3;DataInicio;DataFinal")};
    while (q.next()) {
        QString linha;
        // The eight columns follow the order of the header line above; a column added to the query
        // needs its header name and this bound changed too.
        for (int c = 0; c < 8; ++c)
            linha += textoPadrao(q.value(c)) + u';';
        linhas << linha;
    }
    return linhas;
}

} // namespace faunora
