#include "core/routines/SaveKey.h"

#include "platform/DbError.h"

#include <QUuid>

namespace faunora {

QString newSaveKey() { return QUuid::createUuid().toString(QUuid::Id128); }

bool refusedByKey(const DbError& e, const QString& keyName)
{
    return e.duplicateKey() && e.text().contains(keyName + QLatin1Char('\''));
}

} // namespace faunora
