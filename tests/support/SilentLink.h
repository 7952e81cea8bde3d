#pragma once
// The test server reached over loopback TCP through a link that can fall silent: it goes on accepting
// connections and keeps those it has open, but passes no byte either way, as a server that hangs or a
// network that drops mid-statement looks from the program (scripts/test's server listens on a unix
// socket only; the link forwards to it). The link forwards on a thread of its own, so it keeps its
// state while the program's thread waits on it.
#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <thread>

namespace faunora::test {

class SilentLink {
public:
    // Listens on 127.0.0.1 at a free port; forwards to the socket of the test server's connection texts.
    SilentLink();
    ~SilentLink();
    SilentLink(const SilentLink&) = delete;
    SilentLink& operator=(const SilentLink&) = delete;

    // Whether the link listens (a run without a test server has none).
    bool ready() const { return m_listener >= 0; }
    // The test connection text `testText` with the link in place of the server's socket.
    QString connectionText(const QString& testText) const;
    // Stops passing bytes for at most `atMostMs` (so that a program that would wait for ever ends its
    // test all the same), or until speak(). Bytes sent meanwhile wait in the sockets, and pass then.
    void silence(int atMostMs);
    void speak() { m_silentUntilMs = 0; }

private:
    void forward();

    QElapsedTimer m_clock;
    QString m_socketPath;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<qint64> m_silentUntilMs{0}; // by the link's clock; 0 while it speaks
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace faunora::test
