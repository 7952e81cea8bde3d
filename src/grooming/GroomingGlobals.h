#pragma once
// The open appointment of the grooming book, shared by the grid and the dialogs it shows modally
// (only one appointment is open at a time, since every dialog of the book is modal). The grid fills
// them before a dialog and reads the dialog's answer back from them.
#include "grooming/AgendaRepository.h"

#include <QString>
#include <QVariant>
#include <array>

namespace faunora {

inline Agendamento linhaAgendamento;  // the open appointment as the grid found it; none (id 0) when closed
inline int indiceAgendamento = 0;     // its slot key
inline QString dataAgendamento;       // its day, "dd/mm/yyyy"
// The status chosen for it: 0 to 7; -1 the new booking was cancelled; -2 a package visit was chosen.
inline int statusEscolhido = 0;
inline QVariant buscarPet;            // "S" when a pick-up of the pet is wanted
inline QString textoAgenda;           // the slot's text (service, label, observation)
// The groomers' report of a finished job.
inline QString identTosador1;
inline QString identTosador2;
inline QString valorServico;
inline QString valorNo;
inline QString valorHidratacao;
inline QString valorAdicional;
inline std::array<QString, 5> avaliacaoPet; // fleas, ticks, skin, ears, vet advised: "S"/"N"
// Outcome of the call dialog: 0 cancel, 1 reached, 2 busy, 3 voice mail, 4 no answer.
inline int resultadoLigacao = 0;
// The ready message was due but the gateway did not take it: the customer has not been told yet.
inline bool avisoProntoFalhou = false;

// The open appointment is no longer the row the screens showed (`motivo`: gone, its key given to
// another booking, or changed by another computer): the clerk is told, and it is open no more, so
// its dialogs close without writing and the grid shows the book as it is now.
void agendamentoPerdido(Gravacao motivo);

// Back to the values a process starts with (tests).
void resetGroomingGlobals();

} // namespace faunora
