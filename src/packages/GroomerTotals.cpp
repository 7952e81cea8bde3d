/*
 * Sums a groomer's services for a day or a month and checks and changes the passwords that guard
 * those sums. Both total lines go through one query, which differs only in the piece of date text
 * it searches for. Passwords are compared and stored as hashes made by passwordHash with the same
 * file name, so checking and changing must keep using the same one.
 */
#include "packages/GroomerTotals.h"
#include "platform/LocalDb.h"
#include "platform/PasswordHash.h"
#include "platform/Settings.h"
#include "platform/SqlSession.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

namespace {

const QString kArquivo = QStringLiteral("AGENDA_TOSA");

struct Totais {
    QVariant soma; // null when no service counts
    int quantidade = 0;
};

// A service counts from the pet's arrival on (status other than 0), for the groomer in IDENT alone,
// in every store of the file; "*" counts every row that names a groomer.
Totais totais(const QString& ident, const QString& trechoData)
{
    // DATA is matched as text: "05/03/2024" finds one day and "/03/2024" the whole month, so the
    // column has to hold dates in that form.
    QString sql = QStringLiteral("SELECT sum(VALOR), count(*) FROM AGENDA WHERE DATA LIKE ? ESCAPE '\\' "
                                 "AND STATUS <> 0 AND ");
    QVariantList valores{likeContains(trechoData)};
    if (ident == QLatin1String("*")) {
        sql += QStringLiteral("IDENT IS NOT NULL");
    } else {
        sql += QStringLiteral("IDENT = ?");
        valores << ident.toUpper();
    }
    LocalDb db(kArquivo);
    QSqlQuery q = db.query(sql, valores);
    Totais t;
    if (q.next()) {
        t.soma = q.value(0);
        t.quantidade = q.value(1).toInt();
    }
    return t;
}

QString valor(const QVariant& soma, double fator)
{
    // With no matching service the sum is null and the amount stays blank, while the count still
    // shows 0.
    if (soma.isNull() || !soma.isValid())
        return QString();
    return Format(soma.toDouble() * fator, QStringLiteral("R$ ###,##0.00"));
}

} // namespace

std::optional<Tosador> tosadorDaIdentificacao(const QString& ident)
{
    LocalDb db(kArquivo);
    QSqlQuery q = db.query(
        QStringLiteral("SELECT ID_FUNC, ID, SENHA FROM FUNCIONARIOS WHERE ID = ? ORDER BY ID_FUNC LIMIT 1"),
        {ident.toUpper()});
    if (!q.next())
        return std::nullopt;
    return Tosador{q.value(0).toLongLong(), q.value(1).toString(), q.value(2)};
}

QString senhaMestreTosa()
{
    return setting(QStringLiteral("SENHA_MESTRE_TOSA"), QStringLiteral("73820415"));
}

bool senhaDoTosadorConfere(const Tosador& tosador, const QString& digitada)
{
    // A groomer without a stored password matches no entry.
    if (tosador.senha.isNull() || !tosador.senha.isValid())
        return false;
    return passwordHash(kArquivo, digitada) == tosador.senha.toString();
}

bool senhaDosTotaisAceita(const QString& ident, const QString& digitada)
{
    // An empty entry is never taken as the master password, even if the setting itself is empty.
    if (!digitada.isEmpty() && digitada == senhaMestreTosa())
        return true;
    if (ident == QLatin1String("*"))
        return false;
    const std::optional<Tosador> tosador = tosadorDaIdentificacao(ident);
    return tosador && senhaDoTosadorConfere(*tosador, digitada);
}

QString linhaTotalDoDia(const QString& ident, const QDate& dia)
{
    const QString texto = dia.toString(QStringLiteral("dd/MM/yyyy"));
    const Totais t = totais(ident, texto);
    return QStringLiteral("Total no dia %1: %2  (%3)").arg(texto, valor(t.soma, 1.0)).arg(t.quantidade);
}

QString linhaTotalDoMes(const QString& ident, const QDate& dia)
{
    const Totais t = totais(ident, dia.toString(QStringLiteral("/MM/yyyy")));
    // The 15 % applies to the sum and not to the count: services worth 1000.00 show 150.00.
    return QStringLiteral("Total Acumulado no mes %1/%2: %3  (%4)")
        .arg(dia.month())
        .arg(dia.year())
        .arg(valor(t.soma, 0.15))
        .arg(t.quantidade);
}

bool trocaSenhaDoTosador(const Tosador& tosador, const QString& nova)
{
    const QString hash = passwordHash(kArquivo, nova);
    LocalDb db(kArquivo);
    // IS also matches a null with a null, which = would not.
    return db.execute(QStringLiteral("UPDATE FUNCIONARIOS SET SENHA = ? WHERE ID_FUNC = ? AND ID = ? AND SENHA IS ?"),
                      {hash, tosador.chave, tosador.ident, tosador.senha})
           > 0;
}

} // namespace faunora
