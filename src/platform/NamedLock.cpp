/*
 * Holds a lock on the database server for the life of an object, by way of GET_LOCK and
 * RELEASE_LOCK. Both ways of taking it raise the session's m_serverLocks once the lock is held,
 * and the destructor lowers it after the release. A run calls confirm in between, which only asks
 * and does not take a lost lock again.
 */
#include "platform/NamedLock.h"

#include "platform/DbError.h"
#include "platform/SqlSession.h"

namespace faunora {

NamedLock::NamedLock(SqlSession& db, const QString& name, const QString& job, Taken)
    : m_db(db), m_name(name), m_job(job)
{
    ++m_db.m_serverLocks;
}

NamedLock::NamedLock(SqlSession& db, const QString& name, int timeoutSeconds, const QString& job)
    : m_db(db), m_name(name), m_job(job)
{
    // GET_LOCK gives 0 on time-out and NULL on an error, which toInt also reads as 0. The throw
    // comes before the count is raised, since no destructor would run to lower it.
    if (db.scalar(QStringLiteral("SELECT GET_LOCK(?, ?)"), {name, timeoutSeconds}).toInt() != 1)
        throw DbError(QStringLiteral("Outra execução de \"%1\" está em andamento.").arg(name));
    ++m_db.m_serverLocks;
}

std::unique_ptr<NamedLock> NamedLock::tryTake(SqlSession& db, const QString& name, const QString& job)
{
    if (db.scalar(QStringLiteral("SELECT GET_LOCK(?, 0)"), {name}).toInt() != 1)
        return nullptr;
    return std::unique_ptr<NamedLock>(new NamedLock(db, name, job, Taken{}));
}

NamedLock::~NamedLock()
{
    // Given back while the session is still marked: a lost connection is not replaced only to say so.
    try {
        m_db.scalar(QStringLiteral("SELECT RELEASE_LOCK(?)"), {m_name});
    } catch (const DbError&) {
        // A lost connection has let the lock go with it.
    }
    --m_db.m_serverLocks;
}

void NamedLock::confirm(const QString& left) const
{
    QString cause;
    try {
        // NULL when the lock is free, 0 when another connection holds it: neither reads as 1.
        if (m_db.scalar(QStringLiteral("SELECT IS_USED_LOCK(?) = CONNECTION_ID()"), {m_name}).toInt() == 1)
            return;
        cause = QStringLiteral("o servidor não a tem mais para esta conexão");
    } catch (const DbError& e) {
        cause = e.text().trimmed();
        if (cause.endsWith(u'.'))
            cause.chop(1);
    }
    QString text = QStringLiteral("%1: a trava \"%2\" desta execução no servidor central se perdeu (%3); a execução "
                                  "parou aqui e nada mais foi gravado.")
                       .arg(m_job, m_name, cause);
    if (!left.isEmpty())
        text += u' ' + left;
    throw LockLost(text);
}

} // namespace faunora
