#pragma once
// The record of a checked invoice (`nfeRecebida`, one row per item per recording) and the move of
// its file out of the incoming folder.
#include "core/screens/RefusedInput.h"

#include <QSet>
#include <QString>

namespace faunora {

class NotaGrid;

inline const QString kStatusAprovada = QStringLiteral("Aprovada Automatica");
inline const QString kStatusComErros = QStringLiteral("ComErros - Aguardando Analise");

// The number of the latest recording, 0 when there is none. A check takes it before it reads a file:
// a recording made after that has a greater number.
int ultimaGravacao();

// An invoice of the grid that another check recorded after this one read its file (or, for a check
// that records only what was never recorded, at any time): it is not recorded again. The text names
// the key and when it was recorded.
class GravadaPorOutra : public RefusedInput {
public:
    using RefusedInput::RefusedInput;
};

// An invoice of the grid that this very run recorded a moment earlier, from another file of the same
// invoice: it is not recorded again, and the text says so (no other check is involved).
class GravadaNestaConferencia : public RefusedInput {
public:
    using RefusedInput::RefusedInput;
};

// Records every item row of the grid under one new number `idNFE` (the highest recorded plus one;
// the first is 1) and one date and time, with the status. An approved recording also writes the
// delivery (invoice number, and the quantity of all the items that name the line) into the order
// lines the check matched, each once. All of it lands, or
// nothing does. A cell that does not fit its column (no number, out of range, a text too long, a key
// that is no access key) raises RefusedInput naming the row and the column before anything is
// written; so does an invoice already recorded at the same moment (two files of one invoice). An
// invoice of the grid recorded under a number greater than `lidaApos` (the latest recording when the
// grid's file was read) raises GravadaPorOutra, or GravadaNestaConferencia when that recording is one
// of `daConferencia` (the recordings of the run that records now). An order line the check matched
// that is no longer open to this invoice (another invoice delivered it, or it is gone, since the file
// was read) raises RefusedInput: the file, read again, gives the order as it stands. All of it is
// found by the transaction that writes, after it has taken the recordings' turn (a row of
// `nfeRecebidaVez` locked until it commits) and with the matched order lines locked, so two checks
// never both record an invoice or both take an order line. Returns the new `idNFE`.
int GravaNota(const NotaGrid& grade, const QString& status, int lidaApos, const QSet<int>& daConferencia = {});

// Where a processed file goes: "NFE\Processado" under the program folder (in whatever case the
// folders already have), made when missing. Empty when it cannot be made.
QString pastaProcessado();

// Moves the file into the processed folder (a file of that name there is replaced once the copy is
// whole): copies, then deletes the original. A file that already lies in that folder stays. False,
// with the reason in words, when the copy or the deletion failed (the system's text goes to the run
// log; a failed copy leaves both files as they were).
bool moveParaProcessado(const QString& arquivo, QString* motivo);

} // namespace faunora
