/*
 * Turns a store's appointments of one day into a text with amounts and a day total, then sends it
 * to a printer. textoDoFechamento reads and adds up the rows without any screen; imprimeFechamento
 * calls it before opening the printer chooser, so rows saved while the chooser is open are not in
 * the printout.
 */
#include "grooming/DayClosing.h"
#include "core/ProcessContext.h"
#include "grooming/GroomingBook.h"
#include "platform/LocalDb.h"
#include "platform/MsgBox.h"
#include "platform/PlainTextPrint.h"
#include "platform/Printing.h"
#include "platform/ScreenRegistry.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace faunora {

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QChar TAB = QLatin1Char('\t');

} // namespace

QString textoDoFechamento(int loja, const QDate& dia, const QString& textoDaLoja)
{
    QString texto = textoDia(dia) + QStringLiteral(" - ") + textoDaLoja + CRLF;
    double total = 0;
    LocalDb db(QStringLiteral("AGENDA_TOSA"));
    // The loop below reads the columns by position: 2 to 5 are the four amounts, so a change to
    // this SELECT must keep their places.
    QSqlQuery q = db.query(QStringLiteral("SELECT NOME, PACOTE, VALOR, VALOR_NO, VALOR_HIDR, VALOR_OUTROS FROM AGENDA "
                                          "WHERE LOJA = ? AND DATA LIKE ? ESCAPE '\\' ORDER BY ID"),
                           {loja, padraoDia(textoDia(dia))});
    while (q.next()) {
        // Visits of paid packages count at 90 %.
        const bool pacote = q.value(1).toString().toUpper() == QLatin1String("S");
        // A null PACOTE reads as an empty text and so counts at the full price; a lower-case "s"
        // counts as a package.
        const double fator = pacote ? 0.9 : 1.0;
        double soma = 0;
        bool completo = true;
        for (int c = 2; c <= 5; ++c) {
            // A null amount blanks the row's printed figure, yet the row's other amounts still
            // enter the day total: 50, null, 10 and 0 print nothing and add 60, or 54 for a
            // package.
            if (q.value(c).isNull()) {
                completo = false;
                continue;
            }
            soma += q.value(c).toDouble();
            total += fator * q.value(c).toDouble();
        }
        texto += q.value(0).toString() + TAB + (pacote ? QStringLiteral(" P ") : QStringLiteral(" - ")) + TAB +
                 (completo ? Format(fator * soma, QStringLiteral("0.00")) : QString()) + CRLF;
    }
    texto += QStringLiteral("\r\rTotal Dia: ") + Format(total, QStringLiteral("0.00"));
    for (int i = 0; i < 6; ++i)
        texto += QStringLiteral("\r\r.");
    return texto;
}

void imprimeFechamento(QWidget* parent, int loja, const QDate& dia, const QString& textoDaLoja)
{
    const QString texto = textoDoFechamento(loja, dia, textoDaLoja);
    // Emptied first, so that an "OK" left by an earlier screen cannot pass for this chooser's
    // answer.
    Parametro[19] = QString();
    openScreenModal(QStringLiteral("Impressora"), parent);
    if (Parametro[19].toString() != QLatin1String("OK")) {
        MsgBox(QStringLiteral("Impressão Cancelada pelo Usuario"), vbCritical, QStringLiteral("Impressão"));
        return;
    }
    // Opening the job, printing and finishing share one try block: a failure in any of them ends
    // in the message.
    try {
        PrintJobOptions opcoes;
        opcoes.documentName = QStringLiteral("Fechamento Tosa");
        PrintJob job(currentPrinterName(), opcoes);
        printPlainText(job, texto.toUpper());
        job.finish();
    } catch (const std::exception& falha) {
        MsgBox(QStringLiteral("O fechamento não foi impresso: ") + QString::fromUtf8(falha.what()), vbCritical,
               QStringLiteral("Impressão"));
    }
}

} // namespace faunora
