#include "catalogue/ProductSearch.h"

#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"

#include <QSqlQuery>

namespace faunora {

namespace {

// The stored price (two decimals already) as the grid shows it, "12,50": thousands of rows are
// formatted per search, so the general Format is not needed here.
QString precoDaGrade(const QVariant& preco)
{
    return QString::number(preco.toDouble(), 'f', 2).replace(u'.', u',');
}

QStringList linhaDaPesquisa(const QSqlQuery& q)
{
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), precoDaGrade(q.value(3)),
            q.value(4).toString(), q.value(5).toString(), q.value(6).toString()};
}

} // namespace

QVector<QStringList> pesquisaProdutos(const QString& texto, bool inativos)
{
    const QString cabeca = QStringLiteral("SELECT codigo, descr, cod_alt, preco, config3, config1, config2 FROM produtos"
                                          " WHERE inativo = 0 AND ")
        + (inativos ? QStringLiteral("unidade IN ('IN', 'CR', 'OB')") : QStringLiteral("unidade <> 'IN' AND unidade <> 'CR'"));
    CentralDb db = dbProdutos();
    // The description prefix reads the description index in order; the exact barcode or code, by
    // their own indexes, adds the few products whose description does not start so.
    QSqlQuery exatos = db.query(cabeca + QStringLiteral(" AND (cod_alt = ? OR codigo = ?) AND descr NOT LIKE ?"
                                                        " ORDER BY descr"),
                                {texto, digitsOrNull(texto), texto + u'%'});
    QVector<QStringList> extras;
    while (exatos.next())
        extras << linhaDaPesquisa(exatos);
    QSqlQuery q = db.query(cabeca + QStringLiteral(" AND descr LIKE ? ORDER BY descr"), {texto + u'%'});
    QVector<QStringList> linhas;
    while (q.next()) {
        const QString descr = q.value(1).toString();
        while (!extras.isEmpty() && extras.first().at(1).compare(descr, Qt::CaseInsensitive) < 0)
            linhas << extras.takeFirst();
        linhas << linhaDaPesquisa(q);
    }
    return linhas + extras;
}

bool ehListaDeCodigos(const QString& texto)
{
    return texto.contains(u'\r') || texto.contains(u'\n') || texto.contains(u';') || texto.contains(u',');
}

QString normalizaListaCodigos(const QString& texto)
{
    QString t = texto;
    for (const char* s : {";", "\r", "\n", "\t", " "})
        t.replace(QLatin1String(s), QStringLiteral(","));
    t.replace(QStringLiteral(",,,"), QStringLiteral(","));
    t.replace(QStringLiteral(",,"), QStringLiteral(","));
    while (!t.isEmpty() && !(t.back() >= u'0' && t.back() <= u'9'))
        t.chop(1);
    return t;
}

QStringList SeparaListaCodigos(const QString& texto) { return normalizaListaCodigos(texto).split(u','); }

} // namespace faunora
