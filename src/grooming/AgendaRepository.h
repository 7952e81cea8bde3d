#pragma once
// The book's access to AGENDA and Colunas of the local file AGENDA_TOSA. A slot's appointment is the
// first of the store's rows (in the order they were added) whose DATA holds the day text and whose
// INDICE is the slot key; once found, it is handed on by its row key (AGENDA.ID), so a repaint of
// the grid in between cannot move it to another row.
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

// Row key of the slot's appointment on the day, or nothing when the slot is free.
std::optional<qint64> acharAgendamento(int loja, const QString& diaTexto, int indice);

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
std::optional<qint64> criaAgendamento(const NovoAgendamento& novo);

// Moves the row to the store's day and slot in one step, only while no other row holds them.
enum class Transferencia { Feita, Ocupado, Sumiu };
Transferencia transfereAgendamento(qint64 id, int loja, const QString& dia, int indice);

// The row's payment as the clerk's screen saw it before the payment dialog.
struct PagamentoVisto {
    double valor = 0; // PAGO_VALOR (null: 0)
    QVariant pago, data, hora, usuario;
};
// The columns a PagamentoVisto is read from, and the payment of a row read with them (nothing when
// the row is gone: an empty map).
const QStringList& colunasDoPagamento();
std::optional<PagamentoVisto> pagamentoDaLinha(const QVariantMap& linha);
std::optional<PagamentoVisto> pagamentoDoAgendamento(qint64 id);
// Records a payment of `recebido` (paid "S", day, hour, who, the amount added) in one step, only while
// the row's paid amount is still the one `visto` saw; false when another computer paid meanwhile or
// the row is gone.
bool registraPagamento(qint64 id, const PagamentoVisto& visto, double recebido, const QString& usuario);
// Undoes registraPagamento while the row still holds that payment: the columns as `visto` saw them.
void desfazPagamento(qint64 id, const PagamentoVisto& visto, double recebido);

// The values of the row's columns, by name (empty when the row is gone).
QVariantMap lerAgendamento(qint64 id, const QStringList& colunas);
// One column of the row (null when the row is gone).
QVariant lerColunaAgendamento(qint64 id, const QString& coluna);
// Writes the given columns of the row; false when the row is gone.
bool gravaAgendamento(qint64 id, const QList<QPair<QString, QVariant>>& colunas);
// Deletes the row; false when it was already gone.
bool apagaAgendamento(qint64 id);

} // namespace faunora
