/*
 * Builds one GET address for the gateway, sends it and judges the outcome by the first character
 * of the answer. sms2Address yields an empty text when the schedule cannot be read, which
 * EnviaSMSAgendado must test before any request goes out. A 2xx status alone is no success here:
 * the answer's code decides.
 */
#include "core/messaging/SecondGateway.h"

#include "core/messaging/TextMessages.h"
#include "platform/Http.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"

namespace faunora {

namespace {

QString gatewayBase()
{
    const QString host = setting(QStringLiteral("SMS2_HOST"), QStringLiteral("sms-gateway.invalid")).trimmed();
    if (host.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
        || host.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return host;
    return QStringLiteral("http://") + host;
}

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

} // namespace

QString sms2Address(const QString& celular, const QString& mensagem, const QDate& dataPedida,
                    const QString& horaPedida)
{
    QString address = gatewayBase() + QStringLiteral("/api/simpleSend.ft?")
        + QStringLiteral("user=") + URLEncode(setting(QStringLiteral("SMS2_USER"), QStringLiteral("faunora")))
        + QStringLiteral("&password=")
        + URLEncode(setting(QStringLiteral("SMS2_PASSWORD"), QStringLiteral("19573602")))
        + QStringLiteral("&destinatario=") + URLEncode(celular) + QStringLiteral("&msg=") + URLEncode(mensagem);
    // Tested before the time is parsed, so an immediate message goes out even when its time text
    // is unreadable.
    if (dataPedida == envioImediato())
        return address;
    const QTime time = parseHoraPedida(horaPedida);
    if (!time.isValid() || !dataPedida.isValid())
        return QString();
    // Fields are zero-padded and seconds are dropped: 5 March 2024 at 9:07:30 gives day=05,
    // month=03, year=2024, formHour=09 and formMinute=07.
    address += QStringLiteral("&day=") + twoDigits(dataPedida.day()) + QStringLiteral("&month=")
        + twoDigits(dataPedida.month()) + QStringLiteral("&year=")
        + QStringLiteral("%1").arg(dataPedida.year(), 4, 10, QLatin1Char('0')) + QStringLiteral("&formHour=")
        + twoDigits(time.hour()) + QStringLiteral("&formMinute=") + twoDigits(time.minute());
    return address;
}

QString sms2AnswerMessage(const QString& answer)
{
    // An empty answer has no first character to read, so 0 stands in and falls to the default.
    // Only that character counts: "12" reads as code 1.
    switch (answer.isEmpty() ? 0 : answer.at(0).unicode()) {
    case '1': return QStringLiteral("SMS - Login Invalido");
    case '2': return QStringLiteral("SMS - Sem Creditos");
    case '3': return QStringLiteral("SMS - Numero Celular Invalido");
    case '4': return QStringLiteral("SMS - Mensagem Invalida");
    // The whole answer follows "ID", code digit included: "5123" is shown as "ID5123".
    case '5': return QStringLiteral("SMS - Mensagem Agendada com Sucesso\rID") + answer;
    case '6': return QStringLiteral("SMS - Mensagem Enviada com Sucesso\rID") + answer;
    default: return QString();
    }
}

SendResult EnviaSMSAgendado(const QString& celular, const QString& mensagem, const QDate& dataPedida,
                            const QString& horaPedida, const QString& tag, bool silencioso)
{
    Q_UNUSED(tag);
    const QString address = sms2Address(celular, mensagem, dataPedida, horaPedida);
    if (address.isEmpty())
        return SendResult::failure(QStringLiteral("Data ou hora de agendamento inválida: ") + horaPedida);

    HttpOptions options = serviceRequestOptions(QStringLiteral("SMS2_TIMEOUT"));
    options.peer = QStringLiteral("servidor de mensagens");
    options.headers.append({QStringLiteral("User-Agent"), QStringLiteral("Faunora")});
    options.headers.append({QStringLiteral("Cache-Control"), QStringLiteral("no-cache")}); // always a fresh answer
    const HttpResponse response = httpGet(address, options);
    if (!response.ok)
        return SendResult::failure(QStringLiteral("Falha no envio do SMS: ") + response.error);

    const QString answer = QString::fromUtf8(response.body);
    const QString shown = sms2AnswerMessage(answer);
    // Failure codes are shown as well as successes. The box comes before the result is returned,
    // so a caller that is not silent waits for it to close.
    if (!silencioso && !shown.isEmpty())
        MsgBox(shown, vbOKOnly); // the program's own title
    // The null character of an empty answer matches neither code and ends as an unknown response.
    const QChar code = answer.isEmpty() ? QChar() : answer.at(0);
    if (code == QLatin1Char('5') || code == QLatin1Char('6'))
        return SendResult::success(answer);
    return SendResult::failure(shown.isEmpty() ? QStringLiteral("Resposta desconhecida do gateway de SMS") : shown,
                               answer);
}

} // namespace faunora
