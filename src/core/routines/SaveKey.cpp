/*
 * Keeps a retried write to one row: a key stays with unchanged values until done(), and its
 * refusal as a duplicate counts as already written, not as a failure.
 */
#include "core/routines/SaveKey.h"

#include "platform/DbError.h"
#include "platform/SqlSession.h"

#include <QUuid>

namespace faunora {

QString newSaveKey() { return QUuid::createUuid().toString(QUuid::Id128); }

const QString& PendingSaveKey::keyFor(const QStringList& values)
{
    if (m_key.isEmpty() || values != m_values) {
        m_values = values;
        m_key = newSaveKey();
    }
    return m_key;
}

bool refusedByKey(const DbError& e, const QString& keyName)
{
    // The quote after the name ends the match there: "uk_a" is not found in a refusal by 'uk_ab'.
    return e.duplicateKey() && e.text().contains(keyName + QLatin1Char('\''));
}

bool insertOnce(SqlSession& db, const QString& keyName, const QString& insert, const QVariantList& values)
{
    try {
        db.execute(insert, values);
        return true;
    } catch (const DbError& e) {
        if (!refusedByKey(e, keyName))
            throw;
        return false;
    }
}

} // namespace faunora
