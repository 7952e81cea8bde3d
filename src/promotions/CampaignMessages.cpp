/*
 * Turns a phone list and a template into the rows of a text-message campaign, and those rows into
 * file lines and log records. Codes are matched to phones by index, so both lists must keep the
 * same order. buildSmsRows replaces only the upper-case code placeholder, so a template holding
 * "xxx" has to pass through raiseCodePlaceholder first. The rows it returns suit both
 * messageFileLines and GravaLogSMS, and only the latter touches the database.
 */
#include "promotions/CampaignMessages.h"

#include "core/ProcessContext.h"
#include "platform/ChunkedStatements.h"
#include "platform/VbFormat.h"

#include <QRandomGenerator>

namespace faunora {

namespace {
const QString kCodePlaceholder = QStringLiteral("XXX");
const QString kNamePlaceholder = QStringLiteral("<NOME>");
constexpr qsizetype kLogRowsPerStatement = 500;
} // namespace

QString promotionCode(int campanha, int posicao, int aleatorio)
{
    return QStringLiteral("%1%2%3")
        .arg(campanha, 3, 10, QLatin1Char('0'))
        .arg(posicao, 5, 10, QLatin1Char('0'))
        .arg(aleatorio, 2, 10, QLatin1Char('0'));
}

QStringList generatePromotionCodes(int campanha, int count)
{
    QStringList codes;
    // The position starts at 0 and differs for each code, so the codes of one call stay distinct
    // even when two random fields are equal.
    for (int i = 0; i < count; ++i)
        codes << promotionCode(campanha, i, int(QRandomGenerator::system()->bounded(99)));
    return codes;
}

QString campaignCodeFileName(const QStringList& codes)
{
    // Without codes the name is just "CAMPANHA_.CSV"; with "0120000207" first it is
    // "CAMPANHA_012.CSV".
    QString start = codes.isEmpty() ? QString() : codes.first().left(3);
    static const QString kNotInNames = QStringLiteral("\\/:*?\"<>|");
    start.removeIf([](QChar c) { return c < u' ' || kNotInNames.contains(c); });
    return QStringLiteral("CAMPANHA_") + start + QStringLiteral(".CSV");
}

bool hasCodePlaceholder(const QString& tmpl) { return tmpl.contains(kCodePlaceholder, Qt::CaseInsensitive); }

QString raiseCodePlaceholder(const QString& tmpl)
{
    QString t = tmpl;
    return t.replace(QStringLiteral("xxx"), kCodePlaceholder);
}

PhoneEntry splitPhoneEntry(const QString& entry)
{
    const qsizetype semicolon = entry.indexOf(u';');
    if (semicolon < 0)
        return {entry, QString()};
    return {entry.left(semicolon), entry.mid(semicolon + 1)};
}

std::optional<QList<SmsRow>> buildSmsRows(const QStringList& phones, const QStringList& codes, const QString& tmpl,
                                          bool names)
{
    // An empty code list means a campaign without codes. Otherwise the sizes must agree, because
    // codes[i] below is read with no further check.
    if (!codes.isEmpty() && codes.size() != phones.size())
        return std::nullopt;
    QList<SmsRow> rows;
    for (int i = 0; i < phones.size(); ++i) {
        const PhoneEntry entry = splitPhoneEntry(phones[i]);
        SmsRow row{entry.celular, tmpl, codes.isEmpty() ? QString() : codes[i]};
        if (!codes.isEmpty())
            row.mensagem.replace(kCodePlaceholder, row.codigo);
        // The whole entry is tested, not only its number: "11999;Ana" is not numeric, so its name
        // goes in.
        if (names && !IsNumeric(phones[i]))
            row.mensagem.replace(kNamePlaceholder, entry.nome);
        rows << row;
    }
    return rows;
}

QStringList messageFileLines(const QList<SmsRow>& rows)
{
    QStringList lines{QStringLiteral("Celular;Mensagem")};
    for (const SmsRow& row : rows) {
        // A line break of any kind (CR LF, CR, or the LF of the text box) becomes one blank.
        QString message = row.mensagem;
        // The pair goes first; otherwise CR LF would leave two blanks.
        message.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        message.replace(u'\r', u' ');
        message.replace(u'\n', u' ');
        QString line = row.celular + u';' + message;
        // A single pass: two blanks become one, four become two.
        lines << line.replace(QStringLiteral("  "), QStringLiteral(" "));
    }
    return lines;
}

void GravaLogSMS(const QList<SmsRow>& rows, const QDate& data, const QString& hora)
{
    const QString moment = data.toString(Qt::ISODate) + u' ' + hora;
    QList<QVariantList> values;
    for (const SmsRow& row : rows) // a row without a code logs an empty campaign and coupon
        values << QVariantList{row.celular, QStringLiteral("CPF"), row.codigo.left(3), row.codigo, row.mensagem, moment};
    CentralDb db = dbClientes();
    // One commit covers all the chunks of the log.
    Transaction t(db);
    insertInChunks(db, QStringLiteral("INSERT INTO faunoradb4.smsEnviado (Celular, CPF, idCampanha, cupom, SMS, Data) VALUES %1"),
                   values, kLogRowsPerStatement);
    t.commit();
}

} // namespace faunora
