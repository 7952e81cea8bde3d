#include "catalogue/ProductSearch.h"

#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

QVector<QStringList> pesquisaProdutos(const QString& texto, bool inativos)
{
    const QString unidades = inativos ? QStringLiteral("unidade IN ('IN', 'CR', 'OB')")
                                      : QStringLiteral("unidade <> 'IN' AND unidade <> 'CR'");
    // One indexed branch per kind of match; UNION lists a product found twice once.
    const QString cabeca = QStringLiteral("SELECT codigo, descr, cod_alt, preco, config3, config1, config2 FROM produtos"
                                          " WHERE inativo = 0 AND ")
        + unidades;
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(cabeca + QStringLiteral(" AND descr LIKE ? UNION ") + cabeca
                               + QStringLiteral(" AND cod_alt = ? UNION ") + cabeca
                               + QStringLiteral(" AND codigo = ? ORDER BY descr"),
                           {texto + u'%', texto, digitsOrNull(texto)});
    QVector<QStringList> linhas;
    while (q.next())
        linhas << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              Format(q.value(3).toDouble(), QStringLiteral("0.00")), q.value(4).toString(),
                              q.value(5).toString(), q.value(6).toString()};
    return linhas;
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
