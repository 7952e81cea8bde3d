#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: it records every request exactly as received and
// answers as scripted. It runs on its own threads; every method is thread-safe.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace faunora::test {

struct HttpStubRequest {
    QByteArray method;
    QByteArray target; // path and query exactly as sent ("/api/send?to=55%2011")
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const; // first value, name in any case
    QByteArray path() const;                          // target without its query
    QByteArray query() const;                         // after "?", as sent
};

struct HttpStubReply {
    int status = 200;
    QByteArray body = "OK";
    QByteArray contentType = "text/plain; charset=utf-8";
    int delayMs = 0;           // wait before answering
    bool closeWithoutAnswer = false; // drop the connection after reading the request
    qint64 declaredLength = -1; // Content-Length to announce when it is not the body's (an answer cut short)
};

// "http://127.0.0.1:<port>" + pathAndQuery on a port where nothing listens (a host that is down).
QString closedLoopbackUrl(const QString& pathAndQuery = "/");

class HttpStub {
public:
    HttpStub(); // listens on an ephemeral port of 127.0.0.1
    ~HttpStub();
    HttpStub(const HttpStub&) = delete;
    HttpStub& operator=(const HttpStub&) = delete;

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" + pathAndQuery.
    QString url(const QString& pathAndQuery = "/") const;

    // The answer to every request from now on (default: 200 "OK").
    void respond(int status, const QByteArray& body, const QByteArray& contentType = "text/plain; charset=utf-8");
    void respond(const HttpStubReply& reply);
    // One-shot answers, used in order before the standing one.
    void enqueue(const HttpStubReply& reply);

    QList<HttpStubRequest> requests() const;
    int requestCount() const;
    // Waits until at least `count` requests have arrived; false on time-out.
    bool waitForRequests(int count, int timeoutMs) const;
    void clearRequests();

private:
    void acceptLoop();
    void serve(int fd);
    bool readRequest(int fd, HttpStubRequest& request);
    HttpStubReply nextReply();
    bool sleepUnlessStopped(int ms);

    int m_listenFd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    HttpStubReply m_standing;
    std::deque<HttpStubReply> m_queue;
    QList<HttpStubRequest> m_requests;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};

} // namespace faunora::test
