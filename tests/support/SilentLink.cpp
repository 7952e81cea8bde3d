#include "support/SilentLink.h"

#include "platform/ConnectionText.h"
#include "support/TestDatabase.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace faunora::test {

namespace {

// The commands of the server's protocol the link looks into.
constexpr char kQuery = 0x03, kPrepare = 0x16, kExecute = 0x17;

int connectToSocket(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    if (bytes.size() >= qsizetype(sizeof(address.sun_path)))
        return -1;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// What `from` has; false when it closed.
bool receive(int from, QByteArray& bytes)
{
    char buffer[65536];
    const ssize_t got = recv(from, buffer, sizeof(buffer), 0);
    if (got <= 0)
        return false;
    bytes = QByteArray(buffer, got);
    return true;
}

bool sendAll(int to, const QByteArray& bytes)
{
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t n = send(to, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

quint32 littleEndian(const QByteArray& bytes, qsizetype at, int width)
{
    quint32 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | uchar(bytes.at(at + i));
    return value;
}

} // namespace

// One connection of the program and its own connection to the server, with what the link reads of
// the program's statements: the packet under way, and the texts of the statements it prepared.
struct SilentLink::Pair {
    int program = -1;
    int server = -1;
    qint64 packetLeft = 0;                  // bytes of the program's current packet still to come
    QByteArray preparing;                   // a statement sent to be prepared, until the server answers
    std::map<quint32, QByteArray> prepared; // the texts of the prepared statements, by the server's number
    QByteArray held;                        // the awaited statement and what followed it, until the link speaks
};

SilentLink::SilentLink()
{
    m_clock.start();
    m_socketPath = ConnectionText::parse(testCnStringClientes()).socket;
    if (m_socketPath.isEmpty())
        return;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 16) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            close(fd);
        return;
    }
    m_listener = fd;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { forward(); });
}

void SilentLink::silence(int atMostMs) { m_silentUntilMs = m_clock.elapsed() + atMostMs; }

void SilentLink::silenceAt(const QByteArray& statementStart, int atMostMs)
{
    const std::lock_guard<std::mutex> guard(m_awaitedMutex);
    m_awaited = statementStart;
    m_awaitedSilenceMs = atMostMs;
    m_tookAwaited = false;
}

bool SilentLink::takesAwaitedStatement(const Pair& pair, const QByteArray& payload)
{
    const std::lock_guard<std::mutex> guard(m_awaitedMutex);
    if (m_awaited.isEmpty() || payload.isEmpty())
        return false;
    QByteArray text;
    if (payload.at(0) == kQuery)
        text = payload.mid(1);
    else if (payload.at(0) == kExecute && payload.size() >= 5)
        text = pair.prepared.count(littleEndian(payload, 1, 4)) ? pair.prepared.at(littleEndian(payload, 1, 4)) : QByteArray();
    if (!text.trimmed().startsWith(m_awaited))
        return false;
    m_awaited.clear();
    silence(m_awaitedSilenceMs);
    m_tookAwaited = true;
    return true;
}

// Each packet of the program is looked at where it begins (a command is a packet numbered 0); from
// the awaited statement on, the bytes are held.
bool SilentLink::passFromProgram(Pair& pair)
{
    QByteArray bytes;
    if (!receive(pair.program, bytes))
        return false;
    qsizetype at = 0, holdFrom = bytes.size();
    while (at < bytes.size()) {
        if (pair.packetLeft == 0) {
            if (bytes.size() - at < 5)
                break; // a header split between two reads is not looked into
            pair.packetLeft = littleEndian(bytes, at, 3);
            const bool command = bytes.at(at + 3) == 0;
            const QByteArray payload = bytes.mid(at + 4, pair.packetLeft);
            if (command && holdFrom == bytes.size() && takesAwaitedStatement(pair, payload))
                holdFrom = at;
            if (command && payload.startsWith(kPrepare))
                pair.preparing = payload.mid(1);
            at += 4;
        }
        const qint64 take = std::min<qint64>(pair.packetLeft, bytes.size() - at);
        at += take;
        pair.packetLeft -= take;
    }
    pair.held += bytes.mid(holdFrom);
    return sendAll(pair.server, bytes.left(holdFrom));
}

// The server's first answer to a statement sent to be prepared carries its number.
bool SilentLink::passFromServer(Pair& pair)
{
    QByteArray bytes;
    if (!receive(pair.server, bytes))
        return false;
    if (!pair.preparing.isEmpty() && bytes.size() >= 5) {
        if (bytes.at(4) == 0 && bytes.size() >= 9)
            pair.prepared[littleEndian(bytes, 5, 4)] = pair.preparing;
        pair.preparing.clear();
    }
    return sendAll(pair.program, bytes);
}

SilentLink::~SilentLink()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        close(m_listener);
}

QString SilentLink::connectionText(const QString& testText) const
{
    const ConnectionText c = ConnectionText::parse(testText);
    return QStringLiteral("Driver={MySQL ODBC 5.2a Driver};Server=127.0.0.1;Port=%1;Database=%2;User=%3;Password=%4;Option=%5;")
        .arg(m_port)
        .arg(c.database, c.user, c.password)
        .arg(c.option);
}

// While silent only new connections are taken (and joined to the server, which then waits for its
// greeting to be passed); their bytes, and all others', wait.
void SilentLink::forward()
{
    std::vector<Pair> pairs;
    const auto drop = [](Pair& p) {
        close(p.program);
        close(p.server);
        p.program = -1;
    };
    while (!m_stop) {
        const bool silent = m_clock.elapsed() < m_silentUntilMs;
        std::vector<pollfd> watched{{m_listener, POLLIN, 0}};
        if (!silent)
            for (Pair& p : pairs) {
                const QByteArray held = std::exchange(p.held, QByteArray());
                if (!held.isEmpty() && !sendAll(p.server, held))
                    drop(p);
            }
        std::erase_if(pairs, [](const Pair& p) { return p.program < 0; });
        if (!silent)
            for (const Pair& p : pairs) {
                watched.push_back({p.program, POLLIN, 0});
                watched.push_back({p.server, POLLIN, 0});
            }
        // A short wait, so that a change of state or the end is seen soon.
        if (poll(watched.data(), nfds_t(watched.size()), 20) <= 0)
            continue;
        if (watched[0].revents & POLLIN) {
            const int program = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = program >= 0 ? connectToSocket(m_socketPath) : -1;
            if (server >= 0)
                pairs.push_back(Pair{program, server, 0, {}, {}, {}});
            else if (program >= 0)
                close(program);
        }
        for (size_t i = 1; i < watched.size(); i += 2) {
            Pair& p = pairs[(i - 1) / 2];
            const bool fromProgram = watched[i].revents != 0;
            const bool fromServer = watched[i + 1].revents != 0;
            if ((fromProgram && !passFromProgram(p)) || (fromServer && !passFromServer(p)))
                drop(p);
        }
        std::erase_if(pairs, [](const Pair& p) { return p.program < 0; });
    }
    for (const Pair& p : pairs) {
        close(p.program);
        close(p.server);
    }
}

} // namespace faunora::test
