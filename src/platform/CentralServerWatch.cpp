/*
 * Runs at most one helper thread that tries a central server until it answers. A start request
 * takes the present count of times the server was reached and hands it to the thread, whose loop
 * ends when that count moves, when its own try gets an answer, or when the process-wide watch is
 * destroyed. One mutex guards the two flags, and the condition variable cuts the pause short at
 * the end.
 */
#include "platform/CentralServerWatch.h"

#include "platform/CentralDb.h"
#include "platform/DbError.h"
#include "platform/Outage.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace faunora {

namespace {

// The pause between two tries: a silent server is not flooded with half-made connections.
constexpr std::chrono::seconds kBetweenTries{5};

class Watch {
public:
    ~Watch()
    {
        {
            // Set under the mutex so that the helper cannot miss it between testing the flag and
            // falling asleep. The lock is released before the join because run() takes it once
            // more on its way out.
            const std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void start(const QString& connectionText)
    {
        const std::lock_guard lock(m_mutex);
        if (m_running || m_ending)
            return;
        // Assigning to a thread that is still joinable would end the program. Joining with the
        // mutex held cannot block for long, since clearing m_running is the helper's last step.
        if (m_thread.joinable())
            m_thread.join(); // an earlier watch, ended
        m_running = true;
        m_thread = std::thread([this, connectionText, reached = centralServerReachedCount()] { run(connectionText, reached); });
    }

private:
    void run(const QString& connectionText, quint64 reachedBefore)
    {
        while (centralServerReachedCount() == reachedBefore && !answers(connectionText)) {
            std::unique_lock lock(m_mutex);
            if (m_wake.wait_for(lock, kBetweenTries, [this] { return m_ending; }))
                break;
        }
        CentralDb::closeThisThreadsConnections();
        const std::lock_guard lock(m_mutex);
        m_running = false;
    }

    // A connection made counts the server reached by itself; a refusal is an answer too.
    static bool answers(const QString& connectionText)
    {
        try {
            const CentralDb probe(connectionText);
            return true;
        } catch (const DbError& e) {
            if (e.serverUnreachable())
                return false;
            noteCentralServerReached();
            return true;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_running = false;
    bool m_ending = false;
};

Watch& watch()
{
    static Watch w;
    return w;
}

} // namespace

void watchForCentralServer(const QString& connectionText) { watch().start(connectionText); }

} // namespace faunora
