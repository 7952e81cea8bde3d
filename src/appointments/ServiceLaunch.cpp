/*
 * Offers, checks, launches and deletes the services performed on an appointment. The list and the
 * check of a chosen name share one statement, so both follow the same joins and the same company
 * filter. A typed value passes through launchValue, and the text it returns is what
 * launchValueMisfit tests and launchService stores. launchService repeats none of these checks, so
 * its caller has to make them first.
 */
#include "appointments/ServiceLaunch.h"

#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "core/routines/FieldCheck.h"
#include "core/routines/SaveKey.h"

#include <QSqlQuery>

namespace faunora {

namespace {

// With checkName the name's placeholder comes before the appointment's, so the values are bound in
// the order name, number. An appointment that does not exist makes the subquery NULL, which
// matches no professional and gives no rows.
QString servicesStatement(bool checkName)
{
    return QStringLiteral("SELECT servicosDisponiveis.idServico, servicosDisponiveis.servico"
                          " FROM profissionais, servicosDisponiveis, profissional_servico, lojas"
                          " WHERE profissionais.idprofissional = profissional_servico.idprofissional"
                          " AND profissional_servico.idservico = servicosDisponiveis.idServico"
                          " AND profissionais.idloja = lojas.idloja AND lojas.idempresa = 1 %1"
                          " AND profissionais.idprofissional = (SELECT idProfissional FROM agendamentos"
                          " WHERE idAgendamento = ?)")
        .arg(checkName ? QStringLiteral("AND servicosDisponiveis.servico = ?") : QString());
}

} // namespace

QStringList professionalServices(int idAgendamento)
{
    QSqlQuery q = dbClientes().query(servicesStatement(false), {idAgendamento});
    QStringList names;
    while (q.next())
        names << q.value(1).toString();
    return names;
}

bool ValidaComboServico(int idAgendamento, const QString& servico)
{
    return dbClientes().query(servicesStatement(true), {servico, idAgendamento}).next();
}

std::optional<QString> launchValue(const QString& typed)
{
    // A negative amount is refused by its value. A leading "+" has to be looked for in the typed
    // text, because it leaves the value unchanged.
    const std::optional<DecimalText> value = readNumberBR(typed);
    if (!value || value->value < 0 || typed.trimmed().startsWith(u'+'))
        return std::nullopt;
    return value->text;
}

QString launchValueMisfit(const QString& value)
{
    CentralDb db = dbClientes();
    return fieldMisfit(db, QStringLiteral("servicosRealizados"), {{QStringLiteral("valor"), value, QStringLiteral("Valor")}});
}

void launchService(int idAgendamento, const QString& servico, const QString& value, const QString& chave)
{
    CentralDb db = dbClientes();
    // The service is found by its name alone, without regard to the professional, so the name
    // should have passed ValidaComboServico before.
    const QVariant idServico =
        db.scalar(QStringLiteral("SELECT idServico FROM servicosDisponiveis WHERE servico = ? LIMIT 1"), {servico});
    // The named unique key is what recognises a repeated chaveGravacao, so a retry must bring the
    // same chave; a fresh one would count as another launch.
    insertOnce(db, QStringLiteral("ux_servicosRealizados_gravacao"),
               QStringLiteral("INSERT INTO faunoradb4.servicosRealizados (idservicosRealizados, idAgendamento, IdLoja,"
                              " idProfissional, idServico, valor, pago, chaveGravacao) VALUES (NULL, ?, '', '', ?, ?, 0, ?)"),
               {idAgendamento, idServico, value, textOrNull(chave)});
}

void deleteLaunchedService(int idServicoRealizado)
{
    // Goes by the launched line's own number, so another launch of the same service on the
    // appointment stays.
    dbClientes().execute(QStringLiteral("DELETE FROM servicosRealizados WHERE idservicosRealizados = ?"),
                         {idServicoRealizado});
}

} // namespace faunora
