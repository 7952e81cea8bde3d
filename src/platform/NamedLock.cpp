#include "platform/NamedLock.h"

#include "platform/DbError.h"
#include "platform/SqlSession.h"

namespace faunora {

NamedLock::NamedLock(SqlSession& db, const QString& name, int timeoutSeconds) : m_db(db), m_name(name)
{
    if (db.scalar(QStringLiteral("SELECT GET_LOCK(?, ?)"), {name, timeoutSeconds}).toInt() != 1)
        throw DbError(QStringLiteral("Outra execução de \"%1\" está em andamento.").arg(name));
}

std::unique_ptr<NamedLock> NamedLock::tryTake(SqlSession& db, const QString& name)
{
    if (db.scalar(QStringLiteral("SELECT GET_LOCK(?, 0)"), {name}).toInt() != 1)
        return nullptr;
    return std::unique_ptr<NamedLock>(new NamedLock(db, name, Taken{}));
}

NamedLock::~NamedLock()
{
    try {
        m_db.scalar(QStringLiteral("SELECT RELEASE_LOCK(?)"), {m_name});
    } catch (const DbError&) {
        // A lost connection has let the lock go with it.
    }
}

} // namespace faunora
