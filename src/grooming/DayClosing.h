#pragma once
// The day closing of a store's grooming book: one line per appointment of the day with the amount of
// its services (visits of paid packages marked " P " and counted at 90 %), and the day total; printed
// upper-cased on the printer chosen in the printer chooser.
#include <QDate>
#include <QString>

class QWidget;

namespace faunora {

// The closing text: header, a line per row, "Total Dia: ", and the closing dots; lines end in CR LF
// (the last ones in lone CRs).
QString textoDoFechamento(int loja, const QDate& dia, const QString& textoDaLoja);

// Builds the text, asks for the printer and prints one copy; a cancelled chooser or a failed print
// job is told to the user.
void imprimeFechamento(QWidget* parent, int loja, const QDate& dia, const QString& textoDaLoja);

} // namespace faunora
