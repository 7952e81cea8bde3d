/*
 * Serves scripted answers over plain sockets: one thread accepts, and each connection gets a
 * thread that reads one request, records it, wakes the waiters, takes a reply and sends it.
 * m_mutex guards the replies, the recorded requests and the list of connection threads, while
 * m_changed signals both a new request and the stop. The socket waits are short polls, so the
 * threads notice m_stop soon and the destructor can join them.
 */
#include "support/HttpStub.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace faunora::test {

namespace {

constexpr int pollMs = 20;
constexpr qsizetype maxHeaderBytes = 64 * 1024;
constexpr int readTimeoutMs = 10000;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

void sendAll(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, so the loop goes on from the offset reached.
        // MSG_NOSIGNAL makes a closed connection an error here instead of a SIGPIPE that would end
        // the test process.
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return; // the client went away (e.g. it timed out)
        sent += n;
    }
}

// Parses the request head; false when it is not HTTP.
bool parseHead(const QByteArray& head, HttpStubRequest& request)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    // "GET /a HTTP/1.1" gives three parts; a first line with fewer is refused.
    if (first.size() < 3)
        return false;
    request.method = first[0];
    request.target = first[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Splitting at the line feed leaves the carriage return on the line; trimming takes it
        // off.
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return true;
}

} // namespace

QString closedLoopbackUrl(const QString& pathAndQuery)
{
    quint16 port = 0;
    {
        HttpStub gone; // its port is free again once it is gone
        port = gone.port();
    }
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(pathAndQuery);
}

QByteArray HttpStubRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return QByteArray();
}

QByteArray HttpStubRequest::path() const
{
    const qsizetype q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

QByteArray HttpStubRequest::query() const
{
    const qsizetype q = target.indexOf('?');
    return q < 0 ? QByteArray() : target.mid(q + 1);
}

HttpStub::HttpStub()
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname below reads back which it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listenFd, 16) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The destructor does not run when the constructor throws, so the socket is closed here.
        if (m_listenFd >= 0)
            ::close(m_listenFd);
        throw std::runtime_error("HttpStub: cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    // Started last, for the thread uses the listening socket at once.
    m_acceptor = std::thread(&HttpStub::acceptLoop, this);
}

HttpStub::~HttpStub()
{
    {
        std::lock_guard lock(m_mutex); // so a connection waiting out a delay cannot miss the stop
        m_stop = true;
    }
    m_changed.notify_all();
    // The acceptor goes first: only it adds to m_connections, so the loop below can walk the list
    // without the lock. Holding the lock while joining would block connection threads that still
    // need it.
    m_acceptor.join();
    for (std::thread& t : m_connections)
        t.join();
    ::close(m_listenFd);
}

QString HttpStub::url(const QString& pathAndQuery) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery);
}

void HttpStub::respond(int status, const QByteArray& body, const QByteArray& contentType)
{
    HttpStubReply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    respond(reply);
}

void HttpStub::respond(const HttpStubReply& reply)
{
    std::lock_guard lock(m_mutex);
    m_standing = reply;
}

void HttpStub::enqueue(const HttpStubReply& reply)
{
    std::lock_guard lock(m_mutex);
    m_queue.push_back(reply);
}

QList<HttpStubRequest> HttpStub::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int HttpStub::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_requests.size());
}

bool HttpStub::waitForRequests(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // The condition is tested before any waiting, so requests that have already arrived count,
    // though not those removed by clearRequests().
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_requests.size() >= count; });
}

void HttpStub::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void HttpStub::acceptLoop()
{
    while (!m_stop) {
        pollfd p{m_listenFd, POLLIN, 0};
        // A plain blocking accept would not notice m_stop; the poll returns after at most pollMs
        // when no client comes.
        if (::poll(&p, 1, pollMs) <= 0)
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard lock(m_mutex);
        // A finished thread stays in the list until the destructor joins it.
        m_connections.emplace_back(&HttpStub::serve, this, fd);
    }
}

HttpStubReply HttpStub::nextReply()
{
    std::lock_guard lock(m_mutex);
    if (m_queue.empty())
        return m_standing;
    HttpStubReply reply = m_queue.front();
    m_queue.pop_front();
    return reply;
}

bool HttpStub::sleepUnlessStopped(int ms)
{
    std::unique_lock lock(m_mutex);
    // wait_for gives the condition's value, true when stopped; negated, the result is true only
    // when the whole delay went by.
    return !m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop.load(); });
}

// Reads one request (head and body); false when nothing that reads as HTTP arrived in time.
bool HttpStub::readRequest(int fd, HttpStubRequest& request)
{
    QByteArray data;
    qsizetype headEnd = -1;
    qsizetype bodyLength = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(readTimeoutMs);
    while (!m_stop && std::chrono::steady_clock::now() < deadline) {
        // The 4 is the blank line that ends the head: with a head of 100 bytes and a
        // Content-Length of 20, the request is complete at 124.
        if (headEnd >= 0 && data.size() >= headEnd + 4 + bodyLength)
            break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, pollMs) <= 0)
            continue;
        char buffer[8192];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        data.append(buffer, n);
        // The head may come in pieces, so the search covers everything received so far; once
        // found, it is not parsed again.
        if (headEnd < 0 && (headEnd = data.indexOf("\r\n\r\n")) >= 0) {
            if (!parseHead(data.left(headEnd), request))
                return false;
            // A missing or unreadable length converts to 0, and the body is then left empty.
            bodyLength = request.header("Content-Length").toLongLong();
        }
        if (headEnd < 0 && data.size() > maxHeaderBytes)
            return false;
    }
    // A body cut short by the client or by the deadline is still accepted, with the bytes that
    // arrived; only a missing head is refused.
    if (headEnd < 0 || request.method.isEmpty())
        return false;
    request.body = data.mid(headEnd + 4, bodyLength);
    return true;
}

namespace {
void answer(int fd, const HttpStubRequest& request, const HttpStubReply& reply)
{
    // A declaredLength of 100 with the body "OK" makes the client see the connection end after 2
    // of 100 bytes.
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) +
                       "\r\nContent-Type: " + reply.contentType +
                       "\r\nContent-Length: " +
                       QByteArray::number(reply.declaredLength >= 0 ? reply.declaredLength : reply.body.size()) +
                       "\r\nConnection: close\r\n\r\n";
    // A HEAD answer announces the length but carries no body.
    if (request.method != "HEAD")
        bytes += reply.body;
    sendAll(fd, bytes);
}
} // namespace

// One request per connection ("Connection: close"), which every client handles.
void HttpStub::serve(int fd)
{
    HttpStubRequest request;
    if (readRequest(fd, request)) {
        {
            // Recorded before the reply is chosen, so a client that has its answer finds its
            // request in requests(), and dropped or delayed ones are counted too. The block frees
            // the lock before nextReply(), which takes the same mutex.
            std::lock_guard lock(m_mutex);
            m_requests.append(request);
        }
        m_changed.notify_all();
        const HttpStubReply reply = nextReply();
        if (!reply.closeWithoutAnswer && (reply.delayMs <= 0 || sleepUnlessStopped(reply.delayMs)))
            answer(fd, request, reply);
        ::shutdown(fd, SHUT_RDWR);
    }
    ::close(fd);
}

} // namespace faunora::test
