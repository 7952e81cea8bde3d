/*
 * Turns the survey's choices into the text that is stored and writes the three lists as rows
 * sharing one mobile number. The lists must come in the order of kTipos, since position alone
 * gives a row its type.
 */
#include "kiosk/SurveyAnswers.h"

#include "core/ProcessContext.h"
#include "core/routines/FieldCheck.h"
#include "platform/SqlSession.h"

#include <algorithm>

namespace faunora {

QString numeroDoCelular(const QString& mostrado)
{
    QString numero = mostrado;
    for (const QChar c : {u'-', u')', u'(', u' '})
        numero.remove(c);
    return numero;
}

QString listaDeEscolhas(QChar letra, QList<int> escolhidos)
{
    // The list is a copy, so sorting leaves the caller's order alone; with letter A, 3 and 0
    // become "A00,A03,".
    std::sort(escolhidos.begin(), escolhidos.end());
    QString lista = QStringLiteral(""); // none chosen is an empty list, not a NULL
    for (int i : escolhidos)
        lista += letra + QStringLiteral("%1,").arg(i, 2, 10, QLatin1Char('0'));
    return lista;
}

void SalvaInteresses(const QString& celular, const std::array<QString, 3>& listas)
{
    static const char* const kTipos[3] = {"AREA", "PRODUTOS", "MARCAS"};
    QVariantList valores;
    QList<FieldValue> conferir{{QStringLiteral("celular"), celular, QStringLiteral("Celular")}};
    for (int i = 0; i < 3; ++i) {
        // Three values per row, nine in all, in the column order of the INSERT below.
        valores << celular << QString::fromLatin1(kTipos[i]) << listas[i];
        conferir << FieldValue{QStringLiteral("valor"), listas[i], QString::fromLatin1(kTipos[i])};
    }
    CentralDb db = dbClientes();
    checkFields(db, QStringLiteral("interesses"), conferir);
    db.execute(QStringLiteral("INSERT INTO interesses (celular, tipo, valor) VALUES ") + placeholders(3, QStringLiteral("(?, ?, ?)")),
               valores);
}

} // namespace faunora
