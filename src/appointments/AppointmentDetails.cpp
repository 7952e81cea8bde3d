/*
 * Reads one appointment's header and its launched services from the central database and turns
 * them into display text. The header takes two queries: the first tells which kind of appointment
 * it is, the second is the statement built for that kind. The launches are read into a list first,
 * and the grid rows and the total are both made from that same list, so they cannot disagree.
 */
#include "appointments/AppointmentDetails.h"

#include "core/ProcessContext.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>
#include <QTableWidget>
#include <QTime>

namespace faunora {

namespace {

// %1 must supply exactly four columns in the order pet, contact, breed, phone, since
// readAppointmentHeader reads by position. %2 needs its trailing comma and %3 its trailing AND,
// because further tables and conditions follow them.
const QString kHeaderColumns = QStringLiteral(
    "SELECT lojas.nomefantasia, %1, profissionais.nomeProfissional, servicosDisponiveis.servico,"
    " agendamentos.data, agendamentos.hora, agendamentos.status FROM agendamentos, %2 pet_racas, profissionais,"
    " servicosDisponiveis, lojas WHERE %3 agendamentos.idprofissional = profissionais.idprofissional"
    " AND agendamentos.idServico = servicosDisponiveis.idServico AND profissionais.idloja = lojas.idloja"
    " AND agendamentos.idAgendamento = ? LIMIT 1");

// Both kinds join the same store, professional and service; they differ in where pet and contact come from.
QString headerStatement(bool registeredPet)
{
    if (registeredPet)
        return kHeaderColumns.arg(
            QStringLiteral("pet_cadastro.nome, clientes.nome, pet_racas.raca, CONCAT(ddd_celular, celular)"),
            QStringLiteral("pet_cadastro, clientes,"),
            QStringLiteral("pet_cadastro.raca = pet_racas.raca AND agendamentos.idpet_cadastro = pet_cadastro.idpet_cadastro"
                           " AND agendamentos.idcliente = clientes.idcliente AND"));
    // This kind needs no further table, so %2 is empty. Its breed is joined by number, whereas a
    // registered pet's breed is joined by name.
    return kHeaderColumns.arg(
        QStringLiteral("agendamentos.nome, agendamentos.cliente, pet_racas.raca, agendamentos.fone"), QString(),
        QStringLiteral("agendamentos.idracas = pet_racas.idraca AND"));
}

} // namespace

// Surrounding blanks are accepted: " 42 " gives 42, while "12a", "1.5" and an empty slot give 0.
int appointmentNumberOf(const QVariant& slot)
{
    bool ok = false;
    const int number = slot.toString().trimmed().toInt(&ok);
    return ok ? number : 0;
}

std::optional<AppointmentHeader> readAppointmentHeader(int idAgendamento)
{
    CentralDb db = dbClientes();
    QSqlQuery kind = db.query(QStringLiteral("SELECT nome FROM agendamentos WHERE idAgendamento = ?"), {idAgendamento});
    if (!kind.next())
        return std::nullopt;
    // Only a NULL name selects the registered-pet statement; an empty but non-NULL name counts as
    // the other kind.
    QSqlQuery q = db.query(headerStatement(kind.value(0).isNull()), {idAgendamento});
    if (!q.next())
        return std::nullopt;
    AppointmentHeader h;
    h.nomeFantasia = q.value(0).toString();
    h.nome = q.value(1).toString();
    h.cliente = q.value(2).toString();
    h.raca = q.value(3).toString();
    h.fone = q.value(4).toString();
    h.nomeProfissional = q.value(5).toString();
    h.servico = q.value(6).toString();
    h.data = q.value(7).toDate();
    h.hora = q.value(8).toTime().toString(QStringLiteral("HH:mm:ss"));
    h.status = q.value(9).toInt();
    return h;
}

QString headerDateText(const AppointmentHeader& header)
{
    return QStringLiteral("Data: ") + header.data.toString(QStringLiteral("dd/MM/yy")) + QLatin1Char(' ') + header.hora;
}

std::optional<QString> headerPhoneText(const QString& fone)
{
    // An empty phone or a lone area code such as "11" gives nothing. CONCAT yields NULL when
    // either part is NULL, which arrives here as an empty text.
    if (fone.size() <= 2)
        return std::nullopt;
    return Format(fone, QStringLiteral("(##)#####-####"));
}

QList<LaunchedService> readLaunchedServices(int idAgendamento)
{
    // The inner join leaves out a launch whose service number is not in servicosDisponiveis, so it
    // is missing from both the list and the total.
    QSqlQuery q = dbClientes().query(
        QStringLiteral("SELECT r.idservicosRealizados, s.servico, r.valor FROM servicosRealizados r, servicosDisponiveis s"
                       " WHERE s.idServico = r.idServico AND r.idAgendamento = ? ORDER BY r.idservicosRealizados"),
        {idAgendamento});
    QList<LaunchedService> services;
    while (q.next())
        services << LaunchedService{q.value(0).toInt(), q.value(1).toString(), q.value(2).toDouble()};
    return services;
}

QString launchedTotalText(const QList<LaunchedService>& services)
{
    // No launches and launches worth nothing read differently: "0" for an empty list, a formatted
    // 0 with two decimals for a single free service.
    if (services.isEmpty())
        return QStringLiteral("0");
    double total = 0;
    for (const LaunchedService& s : services)
        total += s.valor;
    return Format(total, QStringLiteral("0.00"));
}

QString fillLaunchedServices(QTableWidget* grid, const QList<LaunchedService>& services, const QStringList& extra)
{
    // Shrinking the row count deletes surplus rows from an earlier fill. In the remaining rows
    // setItem deletes the old item and the grid takes ownership of the new one, so refilling leaks
    // nothing.
    grid->setRowCount(int(services.size()));
    for (int r = 0; r < int(services.size()); ++r) {
        const QStringList cells = QStringList{QString::number(services[r].id), services[r].servico,
                                              Format(services[r].valor, QStringLiteral("0.00"))}
                                  + extra;
        for (int c = 0; c < int(cells.size()); ++c)
            grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    return launchedTotalText(services);
}

} // namespace faunora
