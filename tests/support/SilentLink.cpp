#include "support/SilentLink.h"

#include "platform/ConnectionText.h"
#include "support/TestDatabase.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace faunora::test {

namespace {

// One connection of the program and its own connection to the server.
struct Pair {
    int program;
    int server;
};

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

// Passes what `from` has to `to`; false when either end closed.
bool passOn(int from, int to)
{
    char buffer[65536];
    const ssize_t got = recv(from, buffer, sizeof(buffer), 0);
    if (got <= 0)
        return false;
    for (ssize_t sent = 0; sent < got;) {
        const ssize_t n = send(to, buffer + sent, size_t(got - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

} // namespace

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
    while (!m_stop) {
        const bool silent = m_clock.elapsed() < m_silentUntilMs;
        std::vector<pollfd> watched{{m_listener, POLLIN, 0}};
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
                pairs.push_back({program, server});
            else if (program >= 0)
                close(program);
        }
        for (size_t i = 1; i < watched.size(); i += 2) {
            Pair& p = pairs[(i - 1) / 2];
            const bool fromProgram = watched[i].revents != 0;
            const bool fromServer = watched[i + 1].revents != 0;
            if ((fromProgram && !passOn(p.program, p.server)) || (fromServer && !passOn(p.server, p.program))) {
                close(p.program);
                close(p.server);
                p = {-1, -1};
            }
        }
        std::erase_if(pairs, [](const Pair& p) { return p.program < 0; });
    }
    for (const Pair& p : pairs) {
        close(p.program);
        close(p.server);
    }
}

} // namespace faunora::test
