#pragma once
// The booking wizard's later steps: the store, professional and service lists, the free-slot search
// of a day, the confirmation that writes the appointment, and the loading of one for a change.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace faunora {

// A list item: the name, 26 blanks and the record's number, which the blanks push out of view.
struct NumberedItem {
    QString name;
    int id = 0;
    QString text() const;
};

QList<NumberedItem> CarregaLojas();                       // the chain's open stores
QList<NumberedItem> CarregaProfissionais(int idLoja);     // the store's professionals
QList<NumberedItem> CarregaServicos(int idProfissional);  // the professional's principal services

// The slot of an appointment being changed: its own row does not take it, and on its own day and
// time it stays on its own agenda.
struct OwnSlot {
    int idAgendamento = 0;
    QDate day;
    QString hora;
    int agenda = 0;
};

struct SlotSearch {
    int servico = 0;
    int profissional = 0;
    int loja = 0;
    QDate day;
    OwnSlot own;
};

struct FreeSlot {
    QString hora; // "hh:mm:ss"
    int agenda = 0;
    // "hh:mm:ss", 16 blanks, the agenda.
    QString text() const;
};

// The day's free times for the service with the professional: every time of day on each of the
// professional's agendas that take the service, less the times blocked in the store and those
// already booked there (whatever the status); each time once, ascending, on its smallest free
// agenda. An appointment being changed keeps its own agenda at its own time.
QList<FreeSlot> BuscaHorariosLivres(const SlotSearch& search);

// The search as a statement with its values written in, for reading (it is put on the clipboard).
QString freeSlotStatementText(const SlotSearch& search);

struct Booking {
    int idAgendamento = 0; // 0: a new appointment
    int loja = 0;
    int profissional = 0;
    int agenda = 0;
    QDate day;
    QString hora;
    int servico = 0;
    int idpet = 0;
    int idcliente = 0;
    QString contato;
    QString raca;
    QString nome;
    QString fone;
    QString chaveGravacao; // a new appointment's key, made by the window before its first try
};

enum class BookingOutcome { Written, SlotTaken, Gone, Failed, MayHaveBeenWritten };

// Writes a new appointment (booked, with this program's origin) or changes one (its status, time
// stamps and origin stay). The slot's unique key refuses a slot taken in the meantime; a change to an
// appointment deleted in the meantime writes nothing and says Gone. Failed leaves the database's words
// in `why` (a table this version needs and the database lacks is named there): nothing was written.
// MayHaveBeenWritten: the server's answer was lost after the statement went (`why` says so), and the
// booking may be in. A new appointment is written under its key: the same booking confirmed again
// finds the row an earlier try wrote, whether it landed before or lands after, and changes that row to
// what it holds now, so it is booked once.
BookingOutcome ConfirmaAgendamento(const Booking& booking, QString* why = nullptr);

// An appointment as a change starts from, with the names of its store, professional and service.
struct LoadedAppointment {
    Booking booking;
    QString nomeFantasia;
    QString nomeProfissional;
    QString servico;
};
std::optional<LoadedAppointment> CarregaAgendamentoEdicao(int idAgendamento);

inline const QString kBookingOrigin = QStringLiteral("SISTEMA LOJA");

} // namespace faunora
