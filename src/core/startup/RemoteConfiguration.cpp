#include "core/startup/RemoteConfiguration.h"

#include "core/ProcessContext.h"
#include "platform/ConnectionText.h"
#include "platform/DbError.h"
#include "platform/Http.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/Text1252.h"

#include <QStringDecoder>
#include <QUrl>

namespace faunora {

namespace {

constexpr int kKeyLength = 19; // "CnStringProdutos = "
constexpr int kNoMoreSearch = 99999;

// Cuts the value of the first complete entry of `key` out of `text` into `target` (`found` set). An entry is the
// key, one opening mark, the value, one closing mark and "|"; an occurrence with no "|" after it is
// passed over. False when the value cannot be cut out (the "|" comes before the marks).
bool takeEntry(const QString& text, const QString& key, QString& target, bool& found)
{
    for (int i = 0; i < text.size(); ++i) {
        if (QStringView(text).mid(i, kKeyLength) != key)
            continue;
        const int bar = text.indexOf(QLatin1Char('|'), i + kKeyLength);
        if (bar < 0)
            continue;
        iGlobal = bar + 1; // the shared index, 1-based as the routines that share it count
        const int length = bar - i - kKeyLength - 2;
        if (length < 0)
            return false;
        target = text.mid(i + kKeyLength + 1, length);
        found = true;
        iGlobal = kNoMoreSearch;
        return true;
    }
    return true;
}

// A value replaces the built-in text only when it is a connection text: one that does not parse
// would stop every store at its first statement. The log names the key, never the value (it may hold
// a password).
void takeConnectionText(const QString& key, const QString& value, QString& target)
{
    try {
        ConnectionText::parse(value);
        target = value;
    } catch (const DbError&) {
        writeRunLog(QStringLiteral("Configuração remota: o valor de %1 não é um texto de conexão válido; "
                                   "fica o texto embutido.")
                        .arg(key.section(u' ', 0, 0)));
    }
}

// The value of the key's first complete entry, taken as a connection text. False when the value
// cannot be cut out (the routine stops there).
bool applyEntry(const QString& text, const QString& key, QString& target)
{
    QString value;
    bool found = false;
    if (!takeEntry(text, key, value, found))
        return false;
    if (found)
        takeConnectionText(key, value, target);
    return true;
}

int timeoutMs()
{
    bool ok = false;
    const int ms = setting(QStringLiteral("REMOTE_CONFIG_TIMEOUT_MS"), QStringLiteral("5000")).toInt(&ok);
    return ok && ms > 0 ? ms : 5000;
}

// The file is kept on a Windows host: Windows-1252 unless it reads as UTF-8.
QString fileText(const QByteArray& body)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(body);
    return utf8.hasError() ? fromWindows1252(body) : text;
}

} // namespace

QString remoteConfigurationUrl()
{
    return setting(QStringLiteral("REMOTE_CONFIG_URL"), QStringLiteral("http://web.faunora.local/bichomundo.txt"));
}

void applyRemoteConfiguration(const QString& text)
{
    if (!applyEntry(text, QStringLiteral("CnStringProdutos = "), CnStringProdutos))
        return;
    applyEntry(text, QStringLiteral("CnStringClientes = "), CnStringClientes);
}

void LeConfiguracaoRemota()
{
    const QString address = remoteConfigurationUrl().trimmed();
    if (address.isEmpty())
        return;
    const QString scheme = QUrl(address).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    HttpOptions options;
    options.totalTimeoutMs = timeoutMs();
    options.connectTimeoutMs = qMin(options.totalTimeoutMs, 3000);
    options.maxBodyBytes = 1024 * 1024;
    options.peer = QStringLiteral("servidor da configuração");
    const HttpResponse response = httpGet(address, options);
    if (!response.ok)
        return;
    applyRemoteConfiguration(fileText(response.body));
}

} // namespace faunora
