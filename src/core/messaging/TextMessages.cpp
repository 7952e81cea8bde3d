/*
 * Sends a text message by filling the address template in urlSMS and requesting it once. EnviaSMS
 * settles the send moment first, since the template's date and time fields all come from it, then
 * encodes the values and maps the HTTP outcome to a SendResult. URLEncode and parseHoraPedida also
 * serve the second gateway.
 */
#include "core/messaging/TextMessages.h"

#include "core/ProcessContext.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/Settings.h"
#include "platform/Text1252.h"

namespace faunora {

namespace {

bool keptAsIs(unsigned char c)
{
    // Plain ASCII ranges do not depend on the locale, so accented letters, whose bytes lie above
    // 127, are always escaped.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

} // namespace

QString URLEncode(const QString& text, bool spaceAsPlus)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    const QByteArray bytes = toWindows1252(text);
    // Worst case: every byte becomes three characters.
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        // Where char is signed, bytes above 127 are negative and the shift below would index
        // outside the hex table.
        const auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c))
            out += QLatin1Char(char(c));
        else if (c == ' ')
            out += spaceAsPlus ? QStringLiteral("+") : QStringLiteral("%20");
        else {
            out += QLatin1Char('%');
            // High half first, then low: "ç" is byte E7 and becomes "%E7".
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 0x0F]);
        }
    }
    return out;
}

QTime parseHoraPedida(const QString& text)
{
    const QString t = text.trimmed();
    // The whole text must fit a format; the looser ones come last and catch single digits such as
    // "9:5".
    for (const char* format : {"H:mm:ss", "H:mm", "H:m:s", "H:m"}) {
        const QTime time = QTime::fromString(t, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return QTime();
}

QDateTime smsSendMoment(const QDate& requestedDate, const QString& requestedTime, const QDateTime& now)
{
    const QTime time = parseHoraPedida(requestedTime);
    if (!time.isValid() || !requestedDate.isValid())
        return QDateTime();
    const QDateTime requested(requestedDate, time);
    // A past request is moved up to now, which is how 01/01/2001 comes to mean at once.
    return requested > now ? requested : now;
}

QString fillSmsTemplate(const QString& templateText, const QString& celular, const QString& mensagem,
                        const QDateTime& sendMoment)
{
    // Encoded values hold no "<", so a filled value can never form a later placeholder.
    QString address = templateText;
    address.replace(QStringLiteral("<CELULAR>"), URLEncode(celular, false));
    address.replace(QStringLiteral("<MSG>"), URLEncode(mensagem, false));
    // Numbers go in without leading zeros: 5 March gives "5" and "3".
    address.replace(QStringLiteral("<DIA>"), QString::number(sendMoment.date().day()));
    address.replace(QStringLiteral("<MES>"), QString::number(sendMoment.date().month()));
    address.replace(QStringLiteral("<ANO>"), QString::number(sendMoment.date().year()));
    address.replace(QStringLiteral("<HORA>"), QString::number(sendMoment.time().hour()));
    address.replace(QStringLiteral("<MINUTO>"), QString::number(sendMoment.time().minute()));
    return address;
}

SendResult EnviaSMS(const QString& celular, const QString& mensagem, const QDate& dataPedida,
                    const QString& horaPedida, const QString& tag, bool flag)
{
    Q_UNUSED(tag);
    Q_UNUSED(flag);
    const QString templateText = urlSMS.toString().trimmed();
    if (templateText.isEmpty())
        return SendResult::failure(QStringLiteral("Nenhum modelo de envio de SMS ativo (urlSMS)"));
    // The clock is read once, so all the placeholders describe the same instant.
    const QDateTime moment = smsSendMoment(dataPedida, horaPedida, Agora());
    if (!moment.isValid())
        return SendResult::failure(QStringLiteral("Data ou hora de envio inválida: ") + horaPedida);

    HttpOptions options = serviceRequestOptions(QStringLiteral("SMS_TIMEOUT"));
    options.peer = QStringLiteral("servidor de mensagens");
    const HttpResponse answer = httpGet(fillSmsTemplate(templateText, celular, mensagem, moment), options);
    if (!answer.ok) {
        // The reply is cut to 512 bytes, on success too, so a long error page is not carried
        // along.
        SendResult failed = SendResult::failure(QStringLiteral("Falha no envio do SMS: ") + answer.error,
                                                QString::fromUtf8(answer.body.left(512)));
        // Tells a request that may have reached the gateway from one that did not;
        // settleFailedSend relies on it.
        failed.uncertain = answer.peerMayHaveTakenIt();
        return failed;
    }
    return SendResult::success(QString::fromUtf8(answer.body.left(512)));
}

} // namespace faunora
