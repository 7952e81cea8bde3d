#pragma once
// Runs of the program that take a mark (platform/LiveRun.h) and end, or live on until told: forked
// from the test, each a process of its own as another run of the program is.
#include <QString>

#include <sys/types.h>

namespace faunora::test {

// The mark in `folder` of a run that took one and has ended since.
QString markOfARunThatEnded(const QString& folder);

// A run that holds its mark in `folder` while the object lives, and is killed when it goes (or by
// kill()).
class RunHoldingAMark {
public:
    explicit RunHoldingAMark(const QString& folder);
    ~RunHoldingAMark();
    RunHoldingAMark(const RunHoldingAMark&) = delete;
    RunHoldingAMark& operator=(const RunHoldingAMark&) = delete;

    const QString& mark() const { return m_mark; }
    // Killed, as the system ends a run at once.
    void kill();

private:
    pid_t m_run = -1;
    QString m_mark;
};

} // namespace faunora::test
