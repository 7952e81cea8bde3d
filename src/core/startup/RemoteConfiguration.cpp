#include "core/startup/RemoteConfiguration.h"

#include "core/ProcessContext.h"
#include "platform/Http.h"
#include "platform/Settings.h"
#include "platform/Text1252.h"

#include <QStringDecoder>
#include <QUrl>

namespace faunora {

namespace {

constexpr int kKeyLength = 19; // "CnStringProdutos = "
constexpr int kNoMoreSearch = 99999;

// Cuts the value of the first complete entry of `key` out of `text` into `target`. An entry is the
// key, one opening mark, the value, one closing mark and "|"; an occurrence with no "|" after it is
// passed over. False when the value cannot be cut out (the "|" comes before the marks).
bool takeEntry(const QString& text, const QString& key, QString& target)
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
        iGlobal = kNoMoreSearch;
        return true;
    }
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
    if (!takeEntry(text, QStringLiteral("CnStringProdutos = "), CnStringProdutos))
        return;
    takeEntry(text, QStringLiteral("CnStringClientes = "), CnStringClientes);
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
    const HttpResponse response = httpGet(address, options);
    if (!response.ok)
        return;
    applyRemoteConfiguration(fileText(response.body));
}

} // namespace faunora
