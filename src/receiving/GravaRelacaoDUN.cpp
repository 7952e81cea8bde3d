/*
 * Validates and stores the link between a box code, a product code and the units per box.
 * recusaDaCaixa words the first problem it finds, or returns an empty text; GravaRelacaoDUN does
 * the writing.
 */
#include "receiving/GravaRelacaoDUN.h"

#include "core/ProcessContext.h"
#include "core/routines/FieldCheck.h"

#include <QRegularExpression>

namespace faunora {

QString recusaDaCaixa(const QString& duc, const QString& ean, const QString& fator)
{
    // Nine digits at most keep toInt within range; signs, decimals and an empty text fail the
    // match.
    static const QRegularExpression inteiro(QStringLiteral("^[0-9]{1,9}$"));
    const QString unidades = fator.trimmed();
    if (!inteiro.match(unidades).hasMatch() || unidades.toInt() <= 1)
        return QStringLiteral("Quantidade na Caixa: informe um número inteiro maior que 1.");
    if (duc.trimmed().size() < 13)
        return QStringLiteral("Código da Caixa (DUN): informe ao menos 13 caracteres.");
    if (ean.trimmed().size() < 6)
        return QStringLiteral("Código do Produto (EAN): informe ao menos 6 caracteres.");
    return {};
}

void GravaRelacaoDUN(const QString& duc, const QString& ean, const QString& fator)
{
    CentralDb db = dbProdutos();
    // Expects input that recusaDaCaixa accepted: toInt would turn a text that is no number into 0.
    const QVariantList valores{duc.trimmed(), ean.trimmed(), fator.trimmed().toInt()};
    checkFields(db, QStringLiteral("relacaoDucEan"),
                {{QStringLiteral("DUC"), valores[0], QStringLiteral("Código da Caixa (DUN)")},
                 {QStringLiteral("EAN"), valores[1], QStringLiteral("Código do Produto (EAN)")}});
    // When the key already exists, that row takes the new EAN and FATOR.
    db.execute(QStringLiteral("INSERT INTO relacaoDucEan (DUC, EAN, FATOR) VALUES (?, ?, ?)"
                              " ON DUPLICATE KEY UPDATE EAN = VALUES(EAN), FATOR = VALUES(FATOR)"),
               valores);
}

} // namespace faunora
