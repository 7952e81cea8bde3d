/*
 * Moves a product's shop and app offers between the database and the text boxes of a screen.
 * leOferta turns columns into box texts and gravaOferta turns them back, with NULL and the empty
 * box standing for each other both ways. While saving, the box readers throw Recusa at the first
 * bad text, and gravaOferta turns it into false with a reason; database errors are not caught here
 * and go on to the caller.
 */
#include "catalogue/ProductOffer.h"

#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "core/routines/FieldCheck.h"
#include "platform/VbFormat.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace faunora {

namespace {

// The display form only; momentoDaCaixa writes to the database in year-first order instead.
const QString kMomento = QStringLiteral("dd/MM/yyyy hh:mm:ss");

QString momento(const QVariant& v) { return v.isNull() ? QString() : v.toDateTime().toString(kMomento); }
QString preco(const QVariant& v) { return v.isNull() ? QString() : Format(v, QStringLiteral("0.00")); }

// Carries a reason from the box readers up to gravaOferta, the one place that catches it, so
// neither reader needs an error result.
struct Recusa {
    QString texto;
};

// An empty box gives a NULL of type double, not a zero price. A number is passed on as the decimal
// text that readNumberBR made, without going through a double.
QVariant precoDaCaixa(const QString& texto, const QString& nome)
{
    if (texto.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    const auto d = readNumberBR(texto);
    if (!d)
        throw Recusa{QStringLiteral("Valor inválido em %1: \"%2\"").arg(nome, texto)};
    return d->text;
}

QVariant momentoDaCaixa(const QString& texto, const QString& nome)
{
    // The shape is checked before parsing: "5/3/2024 9:05" passes, while "5/3/24" and "5/3/2024
    // 9:5" do not. The time is optional, and so are its seconds.
    static const QRegularExpression forma(QStringLiteral(R"(^\d{1,2}/\d{1,2}/\d{4}( \d{1,2}:\d{2}(:\d{2})?)?$)"));
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType(QMetaType::QDateTime));
    const QDateTime d = forma.match(t).hasMatch() ? parseDateBR(t) : QDateTime();
    // Catches both a text of the wrong shape and one of the right shape that parses to no valid
    // date.
    if (!d.isValid())
        throw Recusa{QStringLiteral("Data inválida em %1: \"%2\" (use dd/mm/aaaa hh:mm:ss)").arg(nome, texto)};
    // "5/3/2024" is sent as "2024-03-05 00:00:00".
    return d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

std::optional<OfertaProduto> leOferta(const QString& codigo)
{
    const QVariant chave = digitsOrNull(codigo.trimmed());
    if (chave.isNull())
        return std::nullopt;
    CentralDb db = dbProdutos();
    QSqlQuery q = db.query(QStringLiteral("SELECT CODIGO, DESCR, OFERTA_ECOMMERCE, INICIO_OFERTA, FINAL_OFERTA, OFERTA_app,"
                                          " INICIO_OFERTA_app, FINAL_OFERTA_app FROM produtos WHERE codigo = ?"),
                           {chave});
    if (!q.next())
        return std::nullopt;
    return OfertaProduto{q.value(0).toString(), q.value(1).toString(), preco(q.value(2)), momento(q.value(3)),
                         momento(q.value(4)), preco(q.value(5)), momento(q.value(6)), momento(q.value(7))};
}

bool gravaOferta(const OfertaProduto& o, QString* erro)
{
    try {
        const QVariant codigo = digitsOrNull(o.codigo.trimmed());
        if (codigo.isNull())
            throw Recusa{QStringLiteral("Produto não encontrado")};
        // Each list follows the placeholders of its UPDATE: price, start, end, then the code for
        // the WHERE. All six boxes are read before the session opens, so a bad app box also stops
        // the shop offer; with several bad boxes, the first in this order is reported.
        const QVariantList loja{precoDaCaixa(o.ofertaEcommerce, QStringLiteral("Valor Promocional do Ecommerce")),
                                momentoDaCaixa(o.inicioEcommerce, QStringLiteral("Data Inicio Promoção")),
                                momentoDaCaixa(o.finalEcommerce, QStringLiteral("Data Final Promoção")), codigo};
        const QVariantList app{precoDaCaixa(o.ofertaApp, QStringLiteral("Valor Promocional do App")),
                               momentoDaCaixa(o.inicioApp, QStringLiteral("Data Inicio Promoção App")),
                               momentoDaCaixa(o.finalApp, QStringLiteral("Data Final Promoção App")), codigo};
        CentralDb db = dbProdutos();
        // Only the two prices, at index 0 of each list, are checked against their columns; this
        // must stay ahead of the transaction so that a misfit writes nothing.
        const QString fora = fieldMisfit(db, QStringLiteral("produtos"),
                                         {{QStringLiteral("OFERTA_ECOMMERCE"), loja[0], QStringLiteral("Valor Promocional do Ecommerce")},
                                          {QStringLiteral("OFERTA_app"), app[0], QStringLiteral("Valor Promocional do App")}});
        if (!fora.isEmpty())
            throw Recusa{fora};
        // The offers go as two statements, so the transaction is what keeps one from being saved
        // without the other.
        Transaction t(db);
        db.execute(QStringLiteral("UPDATE produtos SET oferta_ecommerce = ?, inicio_oferta = ?, final_oferta = ?"
                                  " WHERE codigo = ?"),
                   loja);
        db.execute(QStringLiteral("UPDATE produtos SET oferta_app = ?, inicio_oferta_app = ?, final_oferta_app = ?"
                                  " WHERE codigo = ?"),
                   app);
        t.commit();
        return true;
    } catch (const Recusa& r) {
        *erro = r.texto;
        return false;
    }
}

} // namespace faunora
