#pragma once
// HTTP requests to outside services (text-message gateways, postal-code and geocoding services,
// the chain's web host), through libcurl with explicit time-outs. Safe to call from any thread.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace faunora {

struct HttpOptions {
    int connectTimeoutMs = 10000;
    int totalTimeoutMs = 30000;
    bool verifyPeer = true; // https certificates and host names are checked
    QList<QPair<QString, QString>> headers; // extra request headers, name and value
    qint64 maxBodyBytes = 64 * 1024 * 1024; // a longer answer is a failure
    QString peer = QStringLiteral("servidor"); // the service as staff know it, in the failure's cause
};

struct HttpResponse {
    bool ok = false;  // the transfer worked AND the status is 2xx
    int status = 0;   // 0 when no answer came
    QByteArray body;
    QString error;    // the cause staff read (platform/FailureCauses.h); empty when ok
    QString detail;   // the technical text (libcurl's message, "HTTP <status>"), also in the run log
    bool requestSent = false; // the request's bytes went out to the peer
    bool timedOut = false;    // the peer kept the whole time-out without answering

    // Whether the peer may have taken the request although it failed: it went out and no error
    // status came back (a time-out while waiting for the answer). A refused connection or an error
    // status means it surely did not.
    bool peerMayHaveTakenIt() const
    {
        return ok || (requestSent && (status == 0 || (status >= 200 && status <= 299)));
    }
};

// Redirects are followed (at most 5, http and https only).
HttpResponse httpGet(const QString& url, const HttpOptions& options = {});
HttpResponse httpPost(const QString& url, const QByteArray& body, const QString& contentType,
                      const HttpOptions& options = {});

// The address without its query and fragment, for logs and messages: queries may carry keys.
QString urlForLog(const QString& url);

// The options of a request to an outside service: FAUNORA_<timeoutSetting> seconds in all
// (`defaultSeconds` when unset or no whole number above 0, at most an hour), and no longer than
// that to connect.
HttpOptions serviceRequestOptions(const QString& timeoutSetting, int defaultSeconds = 30);

} // namespace faunora
