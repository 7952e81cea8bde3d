#pragma once
// The test server reached over loopback TCP through a link that can fall silent: it goes on accepting
// connections and keeps those it has open, but passes no byte either way, as a server that hangs or a
// network that drops mid-statement looks from the program (scripts/test's server listens on a unix
// socket only; the link forwards to it). The link forwards on a thread of its own, so it keeps its
// state while the program's thread waits on it.
#include "support/TestDatabase.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <mutex>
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
    // Passes everything until the program sends the statement that begins with `statementStart` (a
    // query, such as "COMMIT", or the execution of a statement it prepared), then holds that statement
    // back and falls silent for at most `atMostMs`, as a server that stopped just as it took it: the
    // statement reaches the server, and may run there, once the link speaks again.
    void silenceAt(const QByteArray& statementStart, int atMostMs);
    void speak() { m_silentUntilMs = 0; }
    // Whether the statement silenceAt waits for was sent and is held back.
    bool holdsAwaitedStatement() const { return m_tookAwaited; }

private:
    struct Pair;
    void forward();
    // Passes what the program sent on; false when either end closed.
    bool passFromProgram(Pair& pair);
    bool passFromServer(Pair& pair);
    // Whether the command packet `payload` runs the statement silenceAt waits for: the link then falls
    // silent and waits for no other.
    bool takesAwaitedStatement(const Pair& pair, const QByteArray& payload);

    QElapsedTimer m_clock;
    QString m_socketPath;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<qint64> m_silentUntilMs{0}; // by the link's clock; 0 while it speaks
    std::mutex m_awaitedMutex;
    QByteArray m_awaited; // the statement silenceAt waits for; empty when none
    std::atomic<bool> m_tookAwaited{false};
    int m_awaitedSilenceMs = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The central server as a test of a window pauses it: the link, with a window's statement bounds short
// while it lives (lock wait 1 s, answer wait 3 s), so that a statement given up past its answer wait
// takes seconds.
class PausableServer : public SilentLink {
private:
    const ShortStatementBounds m_bounds{1, 3};
};

} // namespace faunora::test
