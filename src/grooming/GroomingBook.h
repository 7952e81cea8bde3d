#pragma once
// What every screen of the grooming book shares: the slot model (six groomer columns of 29 slots,
// key INDICE = column x 100 + slot), the day text, the status codes with their colours, the pick-up
// states with their car pictures, and the words the grid shows (service abbreviations, months,
// weekdays).
#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace faunora {

constexpr int kColunasAgenda = 6;
constexpr int kSlotsPorColuna = 29;

// The 174 slot keys in grid order: 100..128, 200..228, ..., 600..628.
const QList<int>& chavesDosSlots();
bool isChaveDeSlot(int indice);

// "dd/mm/yyyy": the text by which the book stores and finds a day.
QString textoDia(const QDate& dia);
// The LIKE pattern (with ESCAPE '\') that finds a day's text anywhere in DATA.
QString padraoDia(const QString& diaTexto);

// Status codes of AGENDA.STATUS.
enum StatusAgenda : int {
    Agendado = 0, Chegou = 1, Andamento = 2, Pronto = 3, Apagar = 4, Avisado = 6, FoiEmbora = 7,
};
// The slot text colour of a status; nothing for the statuses that leave it as it is (0, 4, 5, ...).
std::optional<QColor> corDoStatus(int status);

// The car picture file of a pick-up state (1 to 4: "carro_PRETO.gif", "carro_verde.gif",
// "carro_vermelho.gif", "carro_azul.gif"); empty for any other state.
QString arquivoDoCarro(int estadoBusca);
// The picture's path in the program folder; the pictures that ship with the program stand in for a
// file that is not there.
QString caminhoDoCarro(const QString& arquivo);

// Abbreviation of a service type for the slot caption ("B+TOT7" -> "T07"); empty for unknown types.
QString abreviacaoTipo(const QString& tipo);

// "Janeiro" ... "Dezembro" for 1..12.
QString nomeDoMes(int mes);
// "Domingo", "Segunda Feira", ..., "Sabado": the weekday names the grid shows and the weekly slot
// blocks are stored with.
QString nomeDoDiaDaSemana(const QDate& dia);

// A phone as the appointment screens show it: the area code ("19" when there is none), a "9" before
// an 8-digit number that starts with 8 or 9, and the number.
QString telefoneExibido(const QVariant& ddd, const QVariant& numero);

// The day the open grooming book shows in its calendar (Calendar1 of Form1); today when none is open.
QDate diaDaAgendaAberta();

// The book's local file (AGENDA_TOSA).
extern const QString kArquivoAgenda;

// The caption of a lunch mark ("    A L M O C O").
extern const QString kTextoAlmoco;
// Closed columns and blocked slots are painted opaque in this colour.
extern const QColor kCorBloqueio;

} // namespace faunora
