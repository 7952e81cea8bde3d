#include "platform/NamedLock.h"

#include "platform/DbError.h"
#include "platform/SqlSession.h"

namespace faunora {

NamedLock::NamedLock(SqlSession& db, const QString& name, int timeoutSeconds) : m_db(db), m_name(name)
{
    if (db.scalar(QStringLiteral("SELECT GET_LOCK(?, ?)"), {name, timeoutSeconds}).toInt() != 1)
        throw DbError(QStringLiteral("Outra execução de \"%1\" está em andamento.").arg(name));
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
