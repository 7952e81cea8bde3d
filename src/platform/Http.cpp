/*
 * Runs blocking GET and POST requests through libcurl and reports the outcome as a value. Both
 * public calls go through one function, which sets up a fresh handle, lets a callback gather the
 * body, and then turns libcurl's result and the HTTP status into a response. The body buffer,
 * header list and error text are locals of that function, so requests share no state here.
 */
#include "platform/Http.h"

#include "platform/CurlLibrary.h"
#include "platform/FailureCauses.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"

#include <QUrl>
#include <curl/curl.h>
#include <memory>

namespace faunora {

namespace {

// Carries the body from the write callback to the response, with the reason when the callback
// itself stopped the transfer.
struct Transfer {
    QByteArray body;
    qint64 limit = 0;
    bool tooLong = false;
};

size_t collectBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Tested before appending, so the body never passes the limit: with a limit of 10 and 8 bytes
    // held, a chunk of 2 is taken and a chunk of 3 is refused, leaving the 8.
    if (transfer->body.size() + qint64(bytes) > transfer->limit) {
        transfer->tooLong = true;
        return 0; // ends the transfer with a write error
    }
    transfer->body.append(data, qsizetype(bytes));
    return bytes;
}

using Easy = std::unique_ptr<CURL, void (*)(CURL*)>;
using HeaderList = std::unique_ptr<curl_slist, void (*)(curl_slist*)>;

HeaderList headerList(const HttpOptions& options, const QString& contentType)
{
    curl_slist* list = nullptr;
    // The append copies the text, so the temporary may go; it returns the list's head, which the
    // first call creates from null.
    auto add = [&list](const QString& line) { list = curlLibrary().slist_append(list, line.toUtf8().constData()); };
    if (!contentType.isEmpty())
        add("Content-Type: " + contentType);
    add("Expect:"); // send the body at once, without waiting for "100 Continue"
    for (const auto& [name, value] : options.headers)
        add(name + ": " + value);
    // libcurl keeps only a pointer to this list, so the caller must hold the result until the
    // transfer is over.
    return HeaderList(list, curlLibrary().slist_free_all);
}

// Only http and https, also after a redirect; certificates checked unless the caller says otherwise.
void setTransferOptions(CURL* c, const HttpOptions& options)
{
    curlLibrary().easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curlLibrary().easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curlLibrary().easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curlLibrary().easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curlLibrary().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curlLibrary().easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeoutMs));
    // Covers the whole request, connecting and redirects included.
    curlLibrary().easy_setopt(c, CURLOPT_TIMEOUT_MS, long(options.totalTimeoutMs));
    curlLibrary().easy_setopt(c, CURLOPT_SSL_VERIFYPEER, options.verifyPeer ? 1L : 0L);
    // 2 asks that the certificate match the host name; it goes with the peer check above, so both
    // are switched together.
    curlLibrary().easy_setopt(c, CURLOPT_SSL_VERIFYHOST, options.verifyPeer ? 2L : 0L);
    curlLibrary().easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
}

HttpResponse responseOf(CURLcode result, long status, const Transfer& transfer, const char* errorText,
                        const HttpOptions& options)
{
    HttpResponse response;
    response.status = int(status);
    response.body = transfer.body;
    // Comes first because the callback's refusal also reaches here as a libcurl error, which would
    // hide the real cause. The body keeps the part received before the limit.
    if (transfer.tooLong) {
        response.detail = QStringLiteral("Resposta maior que o limite de %1 bytes").arg(options.maxBodyBytes);
        response.error = QStringLiteral("a resposta do %1 é grande demais").arg(options.peer);
        writeRunLog(QStringLiteral("%1: %2").arg(options.peer, response.detail));
        return response;
    }
    // A transfer that broke off after a 200 fails here, so ok can be false while the status is
    // 2xx.
    if (result != CURLE_OK)
        response.detail = QString::fromUtf8(errorText[0] ? errorText : curlLibrary().easy_strerror(result));
    else if (status < 200 || status > 299)
        response.detail = QStringLiteral("HTTP %1").arg(status);
    else
        response.ok = true;
    if (!response.ok)
        response.error = transferCause(result, status, options.peer, response.detail);
    return response;
}

// A null postBody means GET; an empty but non-null one is still a POST, of zero bytes.
HttpResponse perform(const QString& url, const QByteArray* postBody, const QString& contentType,
                     const HttpOptions& options)
{
    Easy easy(curlLibrary().easy_init(), curlLibrary().easy_cleanup);
    if (!easy) {
        HttpResponse response;
        response.detail = QStringLiteral("libcurl could not start a transfer");
        response.error = QStringLiteral("falha na comunicação com o %1").arg(options.peer);
        return response;
    }
    CURL* c = easy.get();
    const QByteArray address = url.toUtf8();
    Transfer transfer;
    transfer.limit = options.maxBodyBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    const HeaderList headers = headerList(options, contentType);

    curlLibrary().easy_setopt(c, CURLOPT_URL, address.constData());
    setTransferOptions(c, options);
    curlLibrary().easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curlLibrary().easy_setopt(c, CURLOPT_WRITEFUNCTION, &collectBody);
    curlLibrary().easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curlLibrary().easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    if (postBody) {
        curlLibrary().easy_setopt(c, CURLOPT_POST, 1L);
        curlLibrary().easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody->size()));
        // libcurl does not copy the body, so the caller's array must live until the transfer ends.
        // The size given above lets it contain zero bytes.
        curlLibrary().easy_setopt(c, CURLOPT_POSTFIELDS, postBody->constData());
    }

    const CURLcode result = curlLibrary().easy_perform(c);
    long status = 0;
    curlLibrary().easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    long requestSize = 0;
    curlLibrary().easy_getinfo(c, CURLINFO_REQUEST_SIZE, &requestSize);
    HttpResponse response = responseOf(result, status, transfer, errorText, options);
    // A refused connection leaves the size at 0. With a time-out while waiting for the answer it
    // is above 0 and the status is 0, which peerMayHaveTakenIt() reads as "perhaps taken".
    response.requestSent = requestSize > 0;
    response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
    return response;
}

} // namespace

HttpResponse httpGet(const QString& url, const HttpOptions& options)
{
    return perform(url, nullptr, QString(), options);
}

HttpResponse httpPost(const QString& url, const QByteArray& body, const QString& contentType,
                      const HttpOptions& options)
{
    return perform(url, &body, contentType, options);
}

QString urlForLog(const QString& url)
{
    const QUrl parsed(url);
    // A user name and password before the host are dropped too; scheme, host, port and path stay.
    return parsed.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

HttpOptions serviceRequestOptions(const QString& timeoutSetting, int defaultSeconds)
{
    constexpr int kMostSeconds = 3600;
    bool ok = false;
    const int seconds = setting(timeoutSetting, QString::number(defaultSeconds)).trimmed().toInt(&ok);
    HttpOptions options;
    // "90" gives 90000 ms and "7200" is cut to 3600000; "0", "-5" and "abc" give the default.
    // Capping before the multiplication keeps a huge setting from overflowing the int.
    options.totalTimeoutMs = (ok && seconds > 0 ? std::min(seconds, kMostSeconds) : defaultSeconds) * 1000;
    // A total of 5 seconds lowers the usual 10000 ms for connecting to 5000.
    options.connectTimeoutMs = std::min(options.connectTimeoutMs, options.totalTimeoutMs);
    return options;
}

} // namespace faunora
