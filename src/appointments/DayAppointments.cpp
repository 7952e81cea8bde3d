/*
 * Turns three reads through dbClientes() into data sized for the day grid, and composes the texts
 * it shows. Headers and appointments meet through the agenda's Coluna number, and a time of day
 * travels as the text the server casts it to. No function keeps state between calls.
 * appointmentCaption and numberBehindBlanks are a pair: one puts the record's number at the end of
 * a text, the other reads it back from there.
 */
#include "appointments/DayAppointments.h"

#include "core/ProcessContext.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>
#include <QTime>

namespace faunora {

namespace {


// An empty part keeps its dashes: "Banho", "" and "Poodle" give "BANHO--POODLE".
QString joined(const QString& a, const QString& b, const QString& c)
{
    return (a + QLatin1Char('-') + b + QLatin1Char('-') + c).toUpper();
}

} // namespace

QStringList CarregaAgendasProfissional(int idProfissional)
{
    // Starts as six empty strings, so a column without an agenda keeps an empty header and the
    // indexed write below stays in range.
    QStringList headers(kAgendaColumns);
    QSqlQuery q = dbClientes().query(QStringLiteral("SELECT Coluna, Nome FROM agendas WHERE idProfissional = ?"),
                                     {idProfissional});
    while (q.next()) {
        const int coluna = q.value(0).toInt();
        if (coluna >= 1 && coluna <= kAgendaColumns)
            headers[coluna - 1] = q.value(1).toString();
    }
    return headers;
}

QStringList CarregaHorarios()
{
    return dbClientes().column(QStringLiteral("SELECT CAST(hora AS CHAR) FROM horarios ORDER BY hora LIMIT ?"),
                               {kAgendaRows});
}

QList<DayAppointment> CarregaAgendamentos(int idProfissional, const QDate& day)
{
    // The LEFT JOINs keep an appointment whose pet, service, agenda or breed is not found. Without
    // an agenda the NULL Coluna reads as 0, a column that is not drawn.
    QSqlQuery q = dbClientes().query(
        QStringLiteral("SELECT agendas.Coluna, a.idAgendamento, CAST(a.Hora AS CHAR), a.status, p.nome, p.raca, s.nomeReduzido,"
                       " a.nome, r.raca FROM agendamentos a"
                       " LEFT JOIN pet_cadastro p ON a.idpet_Cadastro = p.idpet_cadastro"
                       " LEFT JOIN servicosDisponiveis s ON a.idServico = s.idServico"
                       " LEFT JOIN agendas ON a.idAgenda = agendas.idagenda"
                       " LEFT JOIN pet_racas r ON a.idracas = r.idraca"
                       " WHERE a.idProfissional = ? AND a.Data = ? ORDER BY a.idAgenda, a.Hora"),
        {idProfissional, day});
    QList<DayAppointment> found;
    while (q.next()) {
        DayAppointment a;
        a.coluna = q.value(0).toInt();
        a.id = q.value(1).toInt();
        a.hora = q.value(2).toString();
        a.status = q.value(3).toInt();
        const QString shortName = q.value(6).toString();
        if (q.value(4).isNull()) {
            // A pet without register: the appointment carries its name and breed.
            a.text = joined(shortName, q.value(7).toString(), q.value(8).toString());
        } else {
            const QString name = q.value(4).toString();
            const QString breed = q.value(5).toString();
            // A name of up to 9 characters stays whole, blanks included. A longer one is cut to 10
            // first and loses its blanks after that: "Bola de Neve" becomes "Bola de Ne", then
            // "BoladeNe". The tooltip keeps it whole.
            const QString shown = name.size() < 10 ? name : name.left(10).remove(QLatin1Char(' '));
            a.text = joined(shortName, shown, breed);
            a.tooltip = joined(shortName, name, breed);
        }
        found << a;
    }
    return found;
}

QString appointmentCaption(const DayAppointment& appointment)
{
    return appointment.text + QString(34, QLatin1Char(' ')) + QString::number(appointment.id);
}

// The width must cover the number's digits and not reach past the blanks: for a caption ending in
// 123, a width of 10 takes 7 blanks and "123".
QString numberBehindBlanks(const QString& text, int width) { return text.right(width).trimmed(); }

QString agendaTitle(const QDate& shown, const QDateTime& now)
{
    return QStringLiteral("AGENDAMENTOS       ")
           + Format(shown, QStringLiteral("dddd, d \"de\" mmmm \"de\" yyyy")).toUpper() + QStringLiteral("  -  ")
           + now.toString(QStringLiteral("HH:mm"));
}

} // namespace faunora
