/*
 * Builds the store entries and takes them apart again by position alone, so the writer and both
 * readers must agree on the layout.
 */
#include "reports/EntradaLoja.h"

#include "core/ProcessContext.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

#include <cmath>

namespace faunora {

namespace {
// Both the blanks written and the characters read back: a shorter address is preceded by blanks,
// never by the store's name, and trimming leaves it alone.
constexpr int kLarguraDoEmail = 100;
}

QString entradaDaLista(int idServico, const QString& nomeLoja, const QString& email)
{
    return Format(idServico, QStringLiteral("00")) + u'-' + nomeLoja + QString(kLarguraDoEmail, u' ') + email;
}

int numeroDaLoja(const QString& entrada)
{
    // "07" gives 7; the finite check comes first because casting an infinity or NaN to int is
    // undefined.
    const double numero = std::trunc(Val(entrada.left(2)));
    return std::isfinite(numero) ? int(numero) : 0; // two characters make at most 99
}

QString emailDaLoja(const QString& entrada) { return entrada.right(kLarguraDoEmail).trimmed(); }

QStringList listaDeLojas(std::optional<int> loja)
{
    // The comparison also drops stores whose address is NULL.
    QString sql = QStringLiteral("SELECT idServico, NomeLoja, email FROM relacaoLojaServico WHERE email <> ''");
    QVariantList valores;
    if (loja) {
        sql += QStringLiteral(" AND idServico = ?");
        valores << *loja;
    }
    CentralDb db = dbClientes();
    QSqlQuery q = db.query(sql + QStringLiteral(" ORDER BY idServico"), valores);
    QStringList entradas;
    while (q.next())
        entradas << entradaDaLista(q.value(0).toInt(), q.value(1).toString(), q.value(2).toString());
    return entradas;
}

} // namespace faunora
