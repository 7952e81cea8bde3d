/*
 * Supplies an SQL condition that holds while no other booking has a store's slot on a day, the
 * values it binds, and a notice naming the occupant. The notice comes from its own later query, so
 * it may see a different state than the condition did.
 */
#include "core/routines/GroomingSlots.h"

#include "platform/LocalDb.h"

#include <QSqlQuery>

namespace faunora {

QString condicaoHorarioLivre()
{
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM AGENDA o WHERE o.LOJA = ? AND o.INDICE = ? "
                          "AND o.DATA LIKE ? ESCAPE '\\' AND o.ID <> ?)");
}

// The order must follow the placeholders of condicaoHorarioLivre. `exceto` is the booking ID left
// out, so a booking does not block itself.
QVariantList valoresHorarioLivre(int loja, const QString& dia, int indice, qint64 exceto)
{
    return {loja, indice, likeContains(dia), exceto};
}

QString ocupanteDoHorario(int loja, const QString& dia, int indice)
{
    LocalDb db(QStringLiteral("AGENDA_TOSA"));
    QSqlQuery q = db.query(QStringLiteral("SELECT NOME, CLIENTE, USUARIO FROM AGENDA WHERE LOJA = ? AND INDICE = ? "
                                          "AND DATA LIKE ? ESCAPE '\\' ORDER BY ID LIMIT 1"),
                           {loja, indice, likeContains(dia)});
    // The slot may have been freed since, so a general phrase stands in.
    if (!q.next())
        return QStringLiteral("outro agendamento");
    const QString nome = q.value(0).toString().trimmed();
    const QString cliente = q.value(1).toString().trimmed();
    const QString usuario = q.value(2).toString().trimmed();
    if (!nome.isEmpty())
        return cliente.isEmpty() ? nome : QStringLiteral("%1 (%2)").arg(nome, cliente);
    return usuario.isEmpty() ? QStringLiteral("outro agendamento") : QStringLiteral("um agendamento de %1").arg(usuario);
}

QString avisoHorarioOcupado(int loja, const QString& dia, int indice)
{
    return QStringLiteral("O horário acabou de ser ocupado por %1.").arg(ocupanteDoHorario(loja, dia, indice));
}

} // namespace faunora
