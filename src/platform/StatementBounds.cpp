#include "platform/StatementBounds.h"

#include "platform/MsgBox.h"
#include "platform/Settings.h"

#include <QMutex>
#include <QSet>
#include <atomic>

namespace faunora {

namespace {

// A day: the client library counts its time-outs in milliseconds in an int.
constexpr int kLongestBoundS = 86400;
// A lock wait that runs out must reach the program before it stops waiting for the answer.
constexpr int kAnswerAfterLockWaitS = 2;

std::atomic<int> batchScopes{0};
std::atomic<bool> batchWholeRun{false};

// Settings are read at every session opened: a value that is no whole number of seconds is told once.
void tellInvalidOnce(const QString& name, const QString& raw, int defaultValue)
{
    static QMutex mutex;
    static QSet<QString> told;
    {
        QMutexLocker lock(&mutex);
        if (told.contains(name + u'=' + raw))
            return;
        told.insert(name + u'=' + raw);
    }
    writeRunLog(QStringLiteral("FAUNORA_%1: \"%2\" não é um número inteiro de segundos entre 1 e %3; vale o padrão de %4 s.")
                    .arg(name, raw)
                    .arg(kLongestBoundS)
                    .arg(defaultValue));
}

int wholeSeconds(const QString& name, int defaultValue)
{
    const QString raw = setting(name).trimmed();
    if (raw.isEmpty())
        return defaultValue;
    bool ok = false;
    const int value = raw.toInt(&ok);
    if (ok && value >= 1 && value <= kLongestBoundS)
        return value;
    tellInvalidOnce(name, raw, defaultValue);
    return defaultValue;
}

StatementBounds bounds(const QString& prefix, int lockWaitS, int answerWaitS)
{
    StatementBounds b;
    b.lockWaitS = wholeSeconds(prefix + QStringLiteral("LOCK_WAIT_S"), lockWaitS);
    b.answerWaitS = qMax(wholeSeconds(prefix + QStringLiteral("ANSWER_WAIT_S"), answerWaitS),
                         b.lockWaitS + kAnswerAfterLockWaitS);
    return b;
}

} // namespace

StatementBounds currentStatementBounds()
{
    // A window: tens of seconds, well under what staff would take for a hung program. A batch: its
    // longest statements (a month of receipts, a table rebuilt) take minutes, and a backup's locks
    // may outlast a window's wait.
    if (batchScopes.load() > 0 || batchWholeRun.load())
        return bounds(QStringLiteral("DB_BATCH_"), 600, 3600);
    return bounds(QStringLiteral("DB_"), 15, 30);
}

BatchStatementBounds::BatchStatementBounds() { ++batchScopes; }
BatchStatementBounds::~BatchStatementBounds() { --batchScopes; }

void setBatchStatementBoundsForWholeRun(bool on) { batchWholeRun = on; }

} // namespace faunora
