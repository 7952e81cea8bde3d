/*
 * Works out the loyalty factor and layout of a product class and packs both into one text, which
 * the two readers at the end take apart by position. A matching table rule supplies the layout,
 * but the factor comes from the class's own ending unless the rule forces its own.
 */
#include "core/LoyaltyFactors.h"

#include "core/ProcessContext.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

namespace {

const QString kSemFidelidade = QStringLiteral("0");
const QString kSimples = QStringLiteral("SIMPLES");

// The 34 blanks keep the factor out of the last ten characters and a short layout out of the first
// ten.
QString comSeparador(double fator, const QString& layout)
{
    return CStr(fator) + QString(34, u' ') + layout;
}

// Texts as the statement joined them: a Null field reads as an empty text (bound as '', not NULL).
QString texto(const QVariant& valor)
{
    const QString t = valor.toString();
    return t.isNull() ? QStringLiteral("") : t;
}

} // namespace

double FatorFidelidade(const QString& classe)
{
    // Hyphens go before the cut: "AB-1-0" ends in "10" and gives 0.9; an ending outside 1 to 10
    // gives 1, no discount.
    QString numero = QString(classe).remove(u'-').right(2);
    numero.remove(u' ');
    const double n = Val(numero);
    if (n >= 1 && n <= 10 && n == double(int(n)))
        return (100 - int(n)) / 100.0;
    return 1;
}

QString BuscaFidelidade(const QVariant& codigo, const QVariant& classe, const QVariant& modelo, const QVariant&)
{
    if (classe.isNull())
        return kSemFidelidade;
    const QString c = classe.toString();
    // A class of one character or none carries no loyalty price, whatever a rule says.
    if (c.size() <= 1)
        return kSemFidelidade;

    const QString inicioDaClasse = c.size() > 5 ? c.left(c.size() - 5) : QStringLiteral("0");
    CentralDb db = dbProdutos();
    // When several rules match, the highest fatorDesconto wins, even a store 99 rule over the
    // store's own.
    QSqlQuery q = db.query(QStringLiteral("SELECT fatorDesconto, Layout, FORCA_FATOR FROM tabelaFidelidade"
                                          " WHERE (classificador = ? OR classificador = ? OR classificador = ?"
                                          " OR classificador = ?) AND (numLoja = ? OR numLoja = 99)"
                                          " ORDER BY fatorDesconto DESC LIMIT 1"),
                           {texto(codigo), texto(modelo), QString(c).remove(u'-'), inicioDaClasse, int(numLoja)});
    if (!q.next())
        return comSeparador(FatorFidelidade(c), kSimples);
    const bool forca = !q.value(2).isNull() && q.value(2).toInt() == 1;
    // For a class ending in 05, a rule of 0.9 gives 0.902 when forced, otherwise 0.95.
    const double fator = forca ? q.value(0).toDouble() + 0.002 : FatorFidelidade(c);
    return comSeparador(fator, q.value(1).toString());
}

double fatorDaFidelidade(const QString& resultado)
{
    const QString parte = resultado.left(10).trimmed();
    return IsNumeric(parte) ? CDbl(parte) : 0;
}

// A layout over ten characters loses its start here.
QString layoutDaFidelidade(const QString& resultado) { return resultado.right(10).trimmed(); }

} // namespace faunora
