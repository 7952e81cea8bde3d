#pragma once
// Rows of a database session (central or a local file) as texts a test compares whole.
#include "platform/SqlSession.h"

#include <QStringList>
#include <optional>

namespace faunora::test {

// The rows of `sql` on `db`, each as its values joined by "|": a NULL as `nullText` when one is
// given, else as its value's text (empty).
QStringList joinedRows(SqlSession& db, const QString& sql, const QVariantList& params = {},
                       const std::optional<QString>& nullText = std::nullopt);

} // namespace faunora::test
