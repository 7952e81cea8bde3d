#pragma once
// Sub-task 6: the catalogue files of the delivery marketplace. The view `viewRappi` (faunoradb2,
// defined in the database) lists the products each marketplace store offers; every store gets one
// file in the folder "Rappi" of the program folder, mailed to the chain's digital mailbox and to the
// marketplace contact.
#include <QDate>
#include <QString>
#include <QVariant>

namespace faunora {

// The first line of every file (its seventeen field names).
QString cabecalhoRappi();
// "<store_id>_ddmmyyyy.CSV"; a character of the store id that could leave the folder or name another
// file ("/", "\", ":" and the like) becomes "_".
QString nomeArquivoRappi(const QString& storeId, const QDate& dia);
// "<store_id>_yyyymmdd.CSV", the subject of its mails.
QString assuntoArquivoRappi(const QString& storeId, const QDate& dia);
// One value as the file writes it: a NULL is empty, a decimal number and a date take the pt-BR form
// (12,5; 05/03/2024), and a ";" or a line break inside the value becomes a blank, so that it never
// moves the fields after it.
QString campoRappi(const QVariant& valor, bool colunaDecimal);

// Writes and mails the file of every store of the view, in store order; returns the number of files.
// A mail that is not sent is logged and the run goes on; a recipient whose setting is not set
// (FAUNORA_RAPPI_MAIL_MARKETPLACE has no default) is logged once and gets no mail. A file that
// cannot be written and failures of the database rise.
int GeraArquivosRappi();

} // namespace faunora
