#include "support/EndedRun.h"

#include "platform/LiveRun.h"

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace faunora::test {

namespace {

// A run forked to take its mark, which it writes to the test, then ends (`holds` false) or waits to
// be killed; its number, and the mark in `mark`.
pid_t forkRunWithMark(const QString& folder, bool holds, QString* mark)
{
    int told[2];
    if (::pipe(told) != 0)
        return -1;
    const pid_t run = ::fork();
    if (run == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives the test
        ::close(told[0]);
        const QByteArray taken = liveRunMark(folder).toLatin1() + '\n';
        [[maybe_unused]] const ssize_t written = ::write(told[1], taken.constData(), size_t(taken.size()));
        if (holds)
            for (;;)
                ::pause();
        ::_exit(0);
    }
    ::close(told[1]);
    QByteArray line;
    for (char c = 0; run > 0 && ::read(told[0], &c, 1) == 1 && c != '\n';)
        line += c;
    ::close(told[0]);
    *mark = QString::fromLatin1(line);
    return run;
}

} // namespace

QString markOfARunThatEnded(const QString& folder)
{
    QString mark;
    const pid_t run = forkRunWithMark(folder, false, &mark);
    if (run > 0)
        ::waitpid(run, nullptr, 0);
    return mark;
}

RunHoldingAMark::RunHoldingAMark(const QString& folder) { m_run = forkRunWithMark(folder, true, &m_mark); }

RunHoldingAMark::~RunHoldingAMark() { kill(); }

void RunHoldingAMark::kill()
{
    if (m_run <= 0)
        return;
    ::kill(m_run, SIGKILL);
    ::waitpid(m_run, nullptr, 0);
    m_run = -1;
}

} // namespace faunora::test
