#pragma once
// A write that may be tried again after its answer was lost writes once: the window makes a key
// before the write's first try and keeps it while the write is not known to be in; the write puts
// the key in a column (`chaveGravacao`) that a unique key, or a conditional write, holds to one row,
// so that a second try, or the first landing after the second, finds the row the other made.
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace faunora {

class DbError;
class SqlSession;

// A new key: 32 hexadecimal digits, never made twice.
QString newSaveKey();

// Whether `e` is the refusal of the unique key named `keyName` (another row holds its value).
bool refusedByKey(const DbError& e, const QString& keyName);

// Runs `insert`, whose row carries its key under the unique key `keyName`: false, with nothing
// written, when that key's row is there already (an earlier try of the same write is in; the insert
// waits for that try's commit while it is under way). Any other failure is thrown.
bool insertOnce(SqlSession& db, const QString& keyName, const QString& insert, const QVariantList& values);

// The key of a write a window tries with these values, kept until the write is known to be in: the
// same values tried again (after a failure whose answer was lost) get the same key; other values, or
// any values once the write is in, a new one. So a row written twice on purpose stays two rows.
class PendingSaveKey {
public:
    const QString& keyFor(const QStringList& values);
    // The write with the last key is in.
    void done()
    {
        m_values.clear();
        m_key.clear();
    }

private:
    QStringList m_values;
    QString m_key;
};

} // namespace faunora
