/*
 * Offers the choices of a booking, works out the free times of a day, and saves or reloads the
 * booking. The lists narrow step by step: a store number leads to its professionals, a
 * professional number to the services, and these with a day feed BuscaHorariosLivres.
 * ConfirmaAgendamento then inserts or updates, depending on whether the booking already has a
 * number. A slot may be taken between search and save, so the database's refusal of a duplicate
 * has the last word, not the search.
 */
#include "appointments/BookingSlots.h"

#include "core/ProcessContext.h"
#include "core/routines/SaveKey.h"
#include "platform/DbError.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <vector>

namespace faunora {

namespace {

// Each query passed in must select the name first and the number second, as the columns are read
// by position.
QList<NumberedItem> numberedItems(QSqlQuery q)
{
    QList<NumberedItem> items;
    while (q.next())
        items << NumberedItem{q.value(0).toString(), q.value(1).toInt()};
    return items;
}

QString isoDay(const QDate& day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

// The breed's number, found by its name; a name held twice (a dog's and a cat's) takes the first.
const QString kBreedOfName = QStringLiteral("(SELECT idraca FROM pet_racas WHERE raca = ? ORDER BY idraca LIMIT 1)");

} // namespace

// Puts 26 blanks between name and number: "Centro" with number 7 becomes a text of 33 characters
// ending in "7".
QString NumberedItem::text() const { return name + QString(26, QLatin1Char(' ')) + QString::number(id); }

QString FreeSlot::text() const { return hora + QString(16, QLatin1Char(' ')) + QString::number(agenda); }

QList<NumberedItem> CarregaLojas()
{
    return numberedItems(dbClientes().query(QStringLiteral(
        "SELECT nomeFantasia, idloja FROM lojas WHERE idempresa = 1 AND statusloja = 1 ORDER BY nomeFantasia")));
}

QList<NumberedItem> CarregaProfissionais(int idLoja)
{
    return numberedItems(dbClientes().query(
        QStringLiteral("SELECT nomeProfissional, idprofissional FROM profissionais, lojas"
                       " WHERE profissionais.idloja = lojas.idloja AND lojas.idloja = ? AND lojas.idempresa = 1"
                       " ORDER BY nomeProfissional"),
        {idLoja}));
}

// No order is requested, so the services come in whatever order the server returns them, unlike
// the stores and professionals.
QList<NumberedItem> CarregaServicos(int idProfissional)
{
    return numberedItems(dbClientes().query(
        QStringLiteral("SELECT servicosDisponiveis.servico, servicosDisponiveis.idServico"
                       " FROM profissionais, servicosDisponiveis, profissional_servico, lojas"
                       " WHERE profissionais.idprofissional = profissional_servico.idprofissional"
                       " AND profissional_servico.idservico = servicosDisponiveis.idServico"
                       " AND servicosDisponiveis.servicoPrincipal = 1 AND profissionais.idloja = lojas.idloja"
                       " AND lojas.idempresa = 1 AND profissionais.idprofissional = ?"),
        {idProfissional}));
}

// One round trip brings the four ingredients, tagged: the professional's agendas that take the
// service (0), the slots booked in the store (1), the slots blocked there (2) and the times of day
// (3). Pairing them here costs less than having the server pair 36 times by every agenda.
QList<FreeSlot> BuscaHorariosLivres(const SlotSearch& s)
{
    // The twelve values follow the question marks in order, so moving a condition means moving its
    // value. The booking being changed is left out of branch 1, otherwise it would block its own
    // slot. In branch 2 the date '0000-00-00' stands for every day and service 0 for every
    // service. Times are cast to text because they are matched as text below.
    QSqlQuery q = dbClientes().query(
        QStringLiteral(
            "SELECT 0, ag.idagenda, '' FROM agendas ag JOIN agenda_servico sv ON sv.idagenda = ag.idagenda"
            "   AND sv.idservico = ? WHERE ag.idProfissional = ?"
            " UNION ALL SELECT 1, t.idAgenda, CAST(t.Hora AS CHAR) FROM agendamentos t WHERE t.idProfissional = ?"
            "   AND t.Data = ? AND t.idLoja = ? AND t.idAgendamento <> ?"
            " UNION ALL SELECT 2, r.idagenda, CAST(r.hora AS CHAR) FROM restricaoHora r JOIN agendas ra ON ra.idagenda = r.idagenda"
            "   WHERE r.idprofissional = ? AND ra.idProfissional = ? AND ra.idLoja = ?"
            "   AND (r.data = ? OR r.data = '0000-00-00' OR r.DiaSemana = DAYNAME(?)) AND (r.idservico = ? OR r.idservico = 0)"
            " UNION ALL SELECT 3, 0, CAST(hora AS CHAR) FROM horarios"),
        {s.servico, s.profissional, s.profissional, s.day, s.loja, s.own.idAgendamento, s.profissional, s.profissional,
         s.loja, s.day, s.day, s.servico});
    QList<int> agendas;
    QStringList hours;
    QList<QPair<QString, int>> unavailable; // booked or blocked (time, agenda)
    while (q.next()) {
        const int agenda = q.value(1).toInt();
        const QString hora = q.value(2).toString();
        switch (q.value(0).toInt()) {
        case 0:
            agendas << agenda;
            break;
        case 3:
            hours << hora;
            break;
        // Tags 1 and 2 end up here together: whether a slot is booked or blocked makes no
        // difference to the result.
        default:
            unavailable << qMakePair(hora, agenda);
        }
    }
    // Ascending order is what makes the first free agenda found below the smallest one. Times in a
    // fixed-width form such as "09:00:00" also sort correctly as text.
    std::sort(agendas.begin(), agendas.end());
    hours.sort();
    QHash<QString, int> rowOf;
    for (int r = 0; r < int(hours.size()); ++r)
        rowOf.insert(hours[r], r);
    const int width = int(agendas.size());
    // One flat table with a row per time and a column per agenda. With 3 agendas, row 2 and column
    // 1 is cell 2 * 3 + 1 = 7.
    std::vector<bool> taken(size_t(hours.size()) * size_t(width), false);
    for (const auto& [hora, agenda] : std::as_const(unavailable)) {
        // A booked or blocked entry may name an agenda that does not take this service, or a time
        // not in horarios. Either gives -1 and is skipped, as it has no cell.
        const int r = rowOf.value(hora, -1), c = int(agendas.indexOf(agenda));
        if (r >= 0 && c >= 0)
            taken[size_t(r) * size_t(width) + size_t(c)] = true;
    }
    // The preference for the own agenda applies only to a change that stays on its original day; a
    // new booking has number 0.
    const bool ownDay = s.own.idAgendamento != 0 && s.own.day == s.day;
    QList<FreeSlot> free;
    for (int r = 0; r < int(hours.size()); ++r) {
        // Each time once, on its smallest free agenda; a change keeps its own agenda at its own time.
        int chosen = 0;
        // With agendas 4, 7 and 9 and 4 taken, 7 is chosen and 9 is passed over. If the booking
        // being changed holds agenda 9 at this time, 9 replaces 7. A result of 0 means no agenda
        // is free, so agenda numbers must not be 0.
        for (int c = 0; c < width; ++c) {
            if (taken[size_t(r) * size_t(width) + size_t(c)])
                continue;
            if (chosen == 0 || (ownDay && hours[r] == s.own.hora && agendas[c] == s.own.agenda))
                chosen = agendas[c];
        }
        if (chosen != 0)
            free << FreeSlot{hours[r], chosen};
    }
    return free;
}

// Only builds a text with the values written in; nothing is run here. Unlike BuscaHorariosLivres
// it ignores s.own: the booking being changed counts as occupied, and each time gets its smallest
// free agenda.
QString freeSlotStatementText(const SlotSearch& s)
{
    const QString S = QString::number(s.servico), P = QString::number(s.profissional), L = QString::number(s.loja);
    const QString D = isoDay(s.day);
    return QStringLiteral("select hora, min(agendas.idagenda) as iAgenda from horarios,agendas,agenda_servico ")
           + QStringLiteral("Where  agenda_servico.idservico = ") + S + QStringLiteral(" ")
           + QStringLiteral("and agenda_servico.idagenda = agendas.idagenda ")
           + QStringLiteral("and idprofissional = ") + P + QStringLiteral(" ")
           + QStringLiteral("and concat(hora, agendas.idagenda)  not in ") + QStringLiteral(" ")
           + QStringLiteral("(select concat(hora, agendas.idagenda) from restricaoHora, agendas, agenda_servico  ")
           + QStringLiteral("where agendas.idagenda = agenda_servico.idagenda  ")
           + QStringLiteral("and agendas.idagenda = restricaoHora.idagenda  ")
           + QStringLiteral("and agendas.idprofissional = restricaoHora.idprofissional  ")
           + QStringLiteral("and (data= '") + D + QStringLiteral("'  ") + QStringLiteral("or data= '0000-00-00'  ")
           + QStringLiteral("or DAYNAME('") + D + QStringLiteral("') =  restricaoHora.DiaSemana )  ")
           + QStringLiteral("and (restricaoHora.idservico = ") + S + QStringLiteral(" ")
           + QStringLiteral("or restricaoHora.idservico = 0) and agendas.idLoja = ") + L + QStringLiteral(" ")
           + QStringLiteral("and agendas.idprofissional = ") + P + QStringLiteral("  ) ") + QStringLiteral(" ")
           + QStringLiteral("And concat(hora, agendas.idagenda)  not in  ")
           + QStringLiteral("(select concat(hora, idagenda) from agendamentos where  ")
           + QStringLiteral("data = '") + D + QStringLiteral("'  ") + QStringLiteral("and idLoja = ") + L
           + QStringLiteral(" ") + QStringLiteral("and idprofissional = ") + P + QStringLiteral(" )  ")
           + QStringLiteral(" GROUP BY `horarios`.`hora` ") + QStringLiteral(" ORDER BY `horarios`.`hora` ASC ");
}

namespace {

// The database key whose refusal ConfirmaAgendamento reports as SlotTaken; it has to match the
// key's name in the database.
const QString kSlotKey = QStringLiteral("evitaDuplicar");

// The first eight values of both the INSERT and the UPDATE below, which must keep their leading
// columns in this order.
QVariantList slotValues(const Booking& b)
{
    return {b.loja, b.profissional, b.agenda, b.day, b.hora, b.servico, b.idpet, b.idcliente};
}

void insertBooking(SqlSession& db, const Booking& b)
{
    // The breed name fills the question mark inside kBreedOfName, which is why it stands between
    // contact and pet name. A breed name that is not found stores NULL, because the subselect then
    // has no row. Status starts at 0.
    db.execute(QStringLiteral("INSERT INTO agendamentos (idLoja, idProfissional, idAgenda, Data, Hora, idServico,"
                              " idpet_Cadastro, idCliente, OrigemAgendamento, status, cliente, idracas, nome, fone,"
                              " chaveGravacao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, %1, ?, ?, ?)")
                   .arg(kBreedOfName),
               slotValues(b) + QVariantList{kBookingOrigin, b.contato, b.raca, b.nome, b.fone, textOrNull(b.chaveGravacao)});
}

BookingOutcome changeBooking(SqlSession& db, const Booking& b)
{
    // Origin, status and chaveGravacao are not in the list, so a change keeps them as they were. A
    // count of 0 from execute is reported as Gone.
    const int found = db.execute(QStringLiteral("UPDATE agendamentos SET idLoja = ?, idProfissional = ?, idAgenda = ?,"
                                                " Data = ?, Hora = ?, idServico = ?, idpet_Cadastro = ?, idCliente = ?,"
                                                " cliente = ?, idracas = %1, nome = ?, fone = ? WHERE idAgendamento = ?")
                                     .arg(kBreedOfName),
                                 slotValues(b) + QVariantList{b.contato, b.raca, b.nome, b.fone, b.idAgendamento});
    return found == 0 ? BookingOutcome::Gone : BookingOutcome::Written;
}

// The row an earlier try of this booking wrote, found by its key.
std::optional<int> earlierTry(SqlSession& db, const QString& chave)
{
    // Without a key no earlier row can be told apart, so the caller's error stands.
    if (chave.isEmpty())
        return std::nullopt;
    const QVariant id = db.scalar(QStringLiteral("SELECT idAgendamento FROM agendamentos WHERE chaveGravacao = ?"), {chave});
    return id.isValid() ? std::optional<int>(id.toInt()) : std::nullopt;
}

// A new booking, or, when its key's row is there already, that row changed to it.
BookingOutcome bookOnce(SqlSession& db, const Booking& b)
{
    try {
        insertBooking(db, b);
        return BookingOutcome::Written;
    } catch (const DbError& e) {
        // Suppose a first try stored row 120 but its answer was lost. The repeated INSERT is
        // refused as a duplicate, earlierTry finds 120 by the key, and that row is updated instead
        // of a second one being added. If the slot belongs to another booking, no row carries this
        // key and the original error goes on to ConfirmaAgendamento.
        const std::optional<int> own = e.duplicateKey() ? earlierTry(db, b.chaveGravacao) : std::nullopt;
        if (!own)
            throw;
        Booking again = b;
        again.idAgendamento = *own;
        return changeBooking(db, again);
    }
}

} // namespace

// Turns each DbError into an outcome, including one raised by the update inside bookOnce. The text
// in why is set only for Failed and MayHaveBeenWritten; why may be null.
BookingOutcome ConfirmaAgendamento(const Booking& b, QString* why)
{
    try {
        CentralDb db = dbClientes();
        return b.idAgendamento == 0 ? bookOnce(db, b) : changeBooking(db, b);
    } catch (const DbError& e) {
        // Tested before the general cases, so a taken slot is reported as such and why stays
        // untouched.
        if (refusedByKey(e, kSlotKey))
            return BookingOutcome::SlotTaken;
        if (why)
            *why = e.text();
        // When the statement may have run despite the error, the caller must not treat the booking
        // as unsaved. Trying again with the same chaveGravacao lets bookOnce find the row.
        return e.mayHaveRun() ? BookingOutcome::MayHaveBeenWritten : BookingOutcome::Failed;
    }
}

std::optional<LoadedAppointment> CarregaAgendamentoEdicao(int idAgendamento)
{
    // All joins are inner, so an appointment whose breed, professional or service has no match
    // gives nothing. The store name comes from the professional's store, while b.loja is the
    // number kept on the appointment itself. Hora is cast to text so that it can equal the times
    // in BuscaHorariosLivres when passed on as the own slot.
    QSqlQuery q = dbClientes().query(
        QStringLiteral("SELECT a.fone, a.nome, pet_racas.raca, a.cliente, lojas.nomeFantasia, profissionais.nomeProfissional,"
                       " servicosDisponiveis.servico, a.idLoja, a.idProfissional, a.idServico, a.idpet_Cadastro, a.idCliente,"
                       " a.Data, CAST(a.Hora AS CHAR), a.idAgenda"
                       " FROM agendamentos a, pet_racas, profissionais, servicosDisponiveis, lojas"
                       " WHERE a.idracas = pet_racas.idraca AND a.idProfissional = profissionais.idprofissional"
                       " AND a.idServico = servicosDisponiveis.idServico AND profissionais.idloja = lojas.idloja"
                       " AND a.idAgendamento = ?"),
        {idAgendamento});
    if (!q.next())
        return std::nullopt;
    LoadedAppointment found;
    Booking& b = found.booking;
    b.idAgendamento = idAgendamento;
    b.fone = q.value(0).toString();
    b.nome = q.value(1).toString();
    b.raca = q.value(2).toString();
    b.contato = q.value(3).toString();
    found.nomeFantasia = q.value(4).toString();
    found.nomeProfissional = q.value(5).toString();
    found.servico = q.value(6).toString();
    b.loja = q.value(7).toInt();
    b.profissional = q.value(8).toInt();
    b.servico = q.value(9).toInt();
    b.idpet = q.value(10).toInt();
    b.idcliente = q.value(11).toInt();
    b.day = q.value(12).toDate();
    b.hora = q.value(13).toString();
    b.agenda = q.value(14).toInt();
    return found;
}

} // namespace faunora
