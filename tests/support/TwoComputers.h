#pragma once
// Two computers of one store on one program folder: each a thread with its own connections to the
// local files, released at the same moment, for the races of a claim on a shared local file.
#include "platform/SqlSession.h"

#include <QSqlDatabase>
#include <QString>
#include <exception>
#include <gtest/gtest.h>
#include <latch>
#include <thread>

namespace faunora::test {

// The local files this thread opened, closed before it ends.
inline void closeThisThreadsLocalFiles()
{
    const QString own = QStringLiteral("-%1").arg(sessionThreadToken());
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (!name.startsWith(QLatin1String("local-")) || !name.endsWith(own))
            continue;
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

// Runs `work(c)` on computers 0 and 1, released at the same moment; a failure is the test's.
template <class Work>
void atTheSameMoment(Work work)
{
    std::latch start(2);
    std::thread computers[2];
    for (int c = 0; c < 2; ++c)
        computers[c] = std::thread([&, c] {
            start.arrive_and_wait();
            try {
                work(c);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "computer " << c << ": " << e.what();
            }
            closeThisThreadsLocalFiles();
        });
    for (std::thread& t : computers)
        t.join();
}

// What another computer does while this one waits.
template <class Work>
void onAnotherComputer(Work work)
{
    std::thread other([&] {
        try {
            work();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the other computer: " << e.what();
        }
        closeThisThreadsLocalFiles();
    });
    other.join();
}

} // namespace faunora::test
