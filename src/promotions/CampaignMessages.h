#pragma once
// The messages of a text-message campaign: the promotion codes, one message per phone-list entry
// from the template, the message file and the send log in `smsEnviado`.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace faunora {

// Ten digits: the campaign with three digits (more when it has more), the entry's position with
// five, and the random field with two ("0120000207").
QString promotionCode(int campanha, int posicao, int aleatorio);
// One code per entry for `count` entries, the random fields drawn from the system's entropy (0 to 98).
QStringList generatePromotionCodes(int campanha, int count);
// "CAMPANHA_" + the first three characters of the first code (without those a file name cannot
// hold) + ".CSV".
QString campaignCodeFileName(const QStringList& codes);

// Whether the template holds the code placeholder in any mixture of case.
bool hasCodePlaceholder(const QString& tmpl);
// Every lower-case "xxx" raised to "XXX" (other mixtures stay).
QString raiseCodePlaceholder(const QString& tmpl);

// A phone-list entry split at its first ";": the number, and the name after it.
struct PhoneEntry {
    QString celular;
    QString nome;
};
PhoneEntry splitPhoneEntry(const QString& entry);

struct SmsRow {
    QString celular, mensagem, codigo;
};
// One row per entry: "XXX" replaced by the entry's code (when there are codes) and, with names,
// "<NOME>" by its name (an entry that is a bare number keeps the placeholder). Nothing when there
// are codes but not one per entry.
std::optional<QList<SmsRow>> buildSmsRows(const QStringList& phones, const QStringList& codes, const QString& tmpl,
                                          bool names);

// MENSAGENS.CSV: "Celular;Mensagem", then number;message with line breaks flattened.
QStringList messageFileLines(const QList<SmsRow>& rows);

// Logs the rows in `smsEnviado`, all in one transaction, for the send moment asked for.
void GravaLogSMS(const QList<SmsRow>& rows, const QDate& data, const QString& hora);

} // namespace faunora
