/*
 * Turns campaign criteria into one SELECT with bound values and runs it on the central database
 * for phone numbers and names. audienceStatement() builds the text and its parameters side by
 * side, so each value must be appended in the order of its question mark; findAudience() binds
 * them and shown() writes them into the text. The list helpers tidy typed cities and products and
 * split them into the values that the criteria hold.
 */
#include "promotions/CampaignAudience.h"

#include "core/ProcessContext.h"
#include "core/routines/TextUtilities.h"
#include "platform/SqlSession.h"
#include "promotions/PromotionRegister.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace faunora {

namespace {

// "?, ?, ?" for a list of values, each bound.
QString marks(int count)
{
    // A count of zero gives an empty text, and "in ()" is not valid SQL, so callers add the
    // condition only for a non-empty list.
    QStringList m;
    for (int i = 0; i < count; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

QString shownValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::Int)
        return value.toString();
    if (value.typeId() == QMetaType::QDate)
        return u'\'' + value.toDate().toString(Qt::ISODate) + u'\'';
    // Quotes inside a text are doubled, so O'Neil is shown as 'O''Neil'.
    QString text = value.toString();
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

} // namespace

QString quoteCityList(const QString& typed)
{
    // The order matters: commas become "','" first, then one blank on either side of each goes.
    // "A, B" turns into 'A, B', then 'A',' B', then 'A','B'. The last step collapses the doubled
    // quotes that appear when a quoted list is quoted again.
    QString t = u'\'' + typed + u'\'';
    t.replace(u',', QStringLiteral("','"));
    t.replace(QStringLiteral("',' "), QStringLiteral("','"));
    t.replace(QStringLiteral(" ','"), QStringLiteral("','"));
    t.replace(QStringLiteral("''"), QStringLiteral("'"));
    return t;
}

QStringList cityNames(const QString& quoted)
{
    QString inner = quoted;
    if (inner.startsWith(u'\''))
        inner.remove(0, 1);
    if (inner.endsWith(u'\''))
        inner.chop(1);
    // An empty text still gives one empty name, not an empty list, and audienceStatement() would
    // filter on it.
    return inner.split(QStringLiteral("','"));
}

QString normaliseProductList(const QString& typed)
{
    static const QRegularExpression separators(QStringLiteral("[;\\r\\n\\t ]"));
    QString t = typed;
    t.replace(separators, QStringLiteral(","));
    // "12; 34,,x" is "12,,34,,x" by now and becomes "12,34,x"; the loop below then cuts it to
    // "12,34". A bad part before the last digit stays, for productCodes() to report.
    t = t.split(u',', Qt::SkipEmptyParts).join(u',');
    while (!t.isEmpty() && !t.back().isDigit())
        t.chop(1);
    return t;
}

std::optional<QList<int>> productCodes(const QString& normalised, QString* bad)
{
    QList<int> codes;
    // Stops at the first bad part. An empty text gives an empty list, which the criteria read as
    // any product.
    for (const QString& part : normalised.split(u',', Qt::SkipEmptyParts)) {
        const std::optional<int> code = wholeNumber(part);
        if (!code) {
            if (bad)
                *bad = part;
            return std::nullopt;
        }
        codes << *code;
    }
    return codes;
}

QString AudienceStatement::shown() const
{
    QString text;
    int next = 0;
    // Written values are not scanned again, so a question mark inside one takes no parameter.
    for (const QChar c : sql) {
        if (c == u'?' && next < params.size())
            text += shownValue(params[next++]);
        else
            text += c;
    }
    return text;
}

AudienceStatement audienceStatement(const AudienceCriteria& c)
{
    AudienceStatement s;
    if (c.semPerfil) {
        // The parentheses around the "or" keep the city condition added below applying to both
        // halves. This branch ignores period, postal code and products, and its date test is
        // strict, while the other branch includes the day itself.
        s.sql = QStringLiteral("select distinct(concat(ddd_celular,celular)) AS CELULAR, nome as nome from clientes"
                               " where (ultimacompra < ? or ultimacompra = '0000-00-00')");
        s.params << c.ultimaCompra;
        if (!c.cidades.isEmpty()) {
            s.sql += QStringLiteral(" and cidade in (%1)").arg(marks(int(c.cidades.size())));
            for (const QString& city : c.cidades)
                s.params << city;
        }
        return s;
    }
    s.sql = QStringLiteral(
        "select distinct concat(cli.ddd_celular, cli.celular) AS celular, cli.nome AS nome"
        " from faunoradb4.cupomFiscal cup, faunoradb4.cupomFiscalItens it, faunoradb4.relacaoLojaServico loj,"
        " faunoradb4.clientes cli"
        " where cli.cpf = cup.CPFCliente and cup.idcupomFiscal = it.idcupomFiscal and cli.cep like ?"
        " and cup.NumeroLoja = loj.IdLive and cup.Situacao = 'A'");
    // Bound first because the postal code's mark comes before those of the optional lists.
    s.params << likeStartsWith(c.cep);
    if (!c.cidades.isEmpty()) {
        s.sql += QStringLiteral(" and cli.cidade in (%1)").arg(marks(int(c.cidades.size())));
        for (const QString& city : c.cidades)
            s.params << city;
    }
    if (!c.produtos.isEmpty()) {
        s.sql += QStringLiteral(" and it.CodigoProduto in (%1)").arg(marks(int(c.produtos.size())));
        for (int code : c.produtos)
            s.params << code;
    }
    // Added last, so its three values follow any cities and products. Receipts with an empty
    // CPFCliente are left out.
    s.sql += QStringLiteral(" and cup.CPFCliente <> '' and cup.DataHora between ? and ? and cli.ultimaCompra <= ?"
                            " order by cup.idcupomFiscal desc");
    s.params << c.inicio << c.final << c.ultimaCompra;
    return s;
}

QList<AudienceRow> findAudience(const AudienceCriteria& criteria)
{
    const AudienceStatement s = audienceStatement(criteria);
    CentralDb db = dbClientes();
    // Both statements return the number first and the name second, as the loop reads them. Their
    // "distinct" covers the pair, so a number held under two names comes back twice.
    QSqlQuery q = db.query(s.sql, s.params);
    QList<AudienceRow> rows;
    while (q.next())
        rows << AudienceRow{q.value(0).toString(), q.value(1).toString()};
    return rows;
}

QString audienceEntry(const AudienceRow& row, bool withName)
{
    return withName ? row.celular + u';' + PrimeiroNome(row.nome) : row.celular;
}

// A longest name of 10 characters gives 156 and one of 20 gives 146.
int messageLimitForNames(int longestName) { return 160 - longestName + 6; }

} // namespace faunora
