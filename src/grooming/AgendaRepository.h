#pragma once
// The book's access to AGENDA and Colunas of the local file AGENDA_TOSA. A slot's appointment is the
// first of the store's rows (in the order they were added) whose DATA holds the day text and whose
// INDICE is the slot key; once found, it is handed on as an Agendamento (its row key and what tells it
// from a later row), so a repaint of the grid in between cannot move it to another row.
#include "core/routines/BillsInPayment.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariantMap>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace faunora {

// What the grid paints of one row.
struct LinhaDoDia {
    qint64 id = 0;
    QVariant indice, memo, tipo, nome, raca, status, buscar, buscarStatus;
};

// The store's rows of a day, in the order they were added.
QList<LinhaDoDia> linhasDoDia(int loja, const QString& diaTexto);

// An appointment as a screen found it. The file gives the key of its newest row to the next booking
// once that row is deleted (AGENDA.ID is an INTEGER PRIMARY KEY without AUTOINCREMENT), so a row is
// the one the screen shows only while it still holds the store, day, slot and pet the screen read and
// the day and hour it was booked (DATA_MARCADO, H_MARCADO). Every read and write by the key below
// requires all of them, in the same statement; a write that changes one of them (a move, the pet's
// name) carries the new value on.
struct Agendamento {
    qint64 id = 0;
    QVariant loja, data, indice, nome, dataMarcado, horaMarcado; // as stored
    explicit operator bool() const { return id != 0; }
};

// What became of a write to an appointment.
enum class Gravacao {
    Feita,
    Sumiu,    // the row is gone, or its key now names another booking
    Alterada, // the same booking, moved or renamed by another computer since the screen read it
    Ocupado,  // a move: another row holds the new day and slot
    JaPaga,   // a payment: another computer paid it since the screen read it
    PagamentoPendente, // a payment: another receipt holds it whose money is not known yet (a counter still
                       // paying it, or a run that ended while the central server did not answer)
};
// What the clerk is told of a write that did not land (empty for Feita, and for Ocupado: the move
// names who holds the slot).
QString avisoDaGravacao(Gravacao motivo);
// Whether the row is still the one the screen shows (Feita), and why not.
Gravacao confereAgendamento(const Agendamento& agendamento);

// The slot's appointment on the day, or nothing when the slot is free.
std::optional<Agendamento> acharAgendamento(int loja, const QString& diaTexto, int indice);

// The store's row of Colunas (the first one): the six column titles (null closes a column) and the
// slot-block password. `existe` is false when the store has no row.
struct ColunasDaAgenda {
    bool existe = false;
    std::array<QVariant, 6> titulos;
    QVariant senha;
};
ColunasDaAgenda colunasDaAgenda(int loja);

// A new booking in an empty slot, with the defaults of a row the pet form has not filled yet.
struct NovoAgendamento {
    int loja = 0;
    QString dia;        // "dd/mm/yyyy"
    int indice = 0;
    QString usuario;    // who booked it (the user label)
    QString tosador;    // the slot column's groomer title
};
// The row lands only while no row of the store holds the day and slot (another computer on the same
// file may have booked it since the grid was painted); nothing when one does.
std::optional<Agendamento> criaAgendamento(const NovoAgendamento& novo);

// Moves the appointment to another day and slot of its store in one step, only while no other row
// holds them (Ocupado otherwise); on the way `agendamento` takes the new day and slot.
Gravacao transfereAgendamento(Agendamento& agendamento, const QString& dia, int indice);

// The row's payment as the clerk's screen saw it before the payment dialog.
struct PagamentoVisto {
    double valor = 0; // PAGO_VALOR (null: 0)
    QVariant pago, data, hora, usuario;
};
// The columns a PagamentoVisto is read from, and the payment of a row read with them (nothing when
// the row is gone: an empty map).
const QStringList& colunasDoPagamento();
std::optional<PagamentoVisto> pagamentoDaLinha(const QVariantMap& linha);
std::optional<PagamentoVisto> pagamentoDoAgendamento(const Agendamento& agendamento);
// A payment dialog's claim on the appointment: while its money is not known the row is reserved
// (PAGO_RECEBENDO) under the run's mark and the receipt's key, with the amount and who receives it
// (core/routines/BillsInPayment.h); the money recorded, the payment is written and the reservation
// taken off. A run that ended with a reservation (a kill, a power cut) leaves it to the next reader:
// paid by what the receipt recorded, or free again when nothing was.
MarcaDeRecebimento reservaDoPagamento(const QString& chave, double recebido, const QString& usuario);
// Reserves the row in one step, only while its paid amount is still the one `visto` saw and no other
// receipt holds it (JaPaga otherwise, PagamentoPendente while another receipt holds it); the same
// reservation taken again holds.
Gravacao reservaPagamento(const Agendamento& agendamento, const PagamentoVisto& visto, const QString& reserva);
// Records a payment of `recebido` (paid "S", day, hour, who, the amount added) in one step, only while
// the row's paid amount is still the one `visto` saw and it holds `reserva` (none: no reservation),
// which it takes off (JaPaga otherwise, PagamentoPendente while another receipt holds it).
Gravacao registraPagamento(const Agendamento& agendamento, const PagamentoVisto& visto, double recebido,
                           const QString& usuario, const QString& reserva = QString());
// Takes the reservation off while the row still holds it (no money of it was recorded).
void liberaPagamento(const Agendamento& agendamento, const QString& reserva);
// A reservation the row holds from a run that has ended is settled by what its receipt recorded.
void acertaPagamentoReservado(const Agendamento& agendamento);
// Undoes registraPagamento while the row still holds that payment: the columns as `visto` saw them.
void desfazPagamento(const Agendamento& agendamento, const PagamentoVisto& visto, double recebido);

// The values of the row's columns, by name (empty when the row is no longer the appointment).
QVariantMap lerAgendamento(const Agendamento& agendamento, const QStringList& colunas);
// One column of the row (null when the row is no longer the appointment).
QVariant lerColunaAgendamento(const Agendamento& agendamento, const QString& coluna);
// Writes the given columns of the row.
Gravacao gravaAgendamento(Agendamento& agendamento, const QList<QPair<QString, QVariant>>& colunas);
// Deletes the row.
Gravacao apagaAgendamento(const Agendamento& agendamento);

} // namespace faunora
