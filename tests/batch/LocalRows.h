#pragma once
// The batch tests read a local file's rows whole: each row as its values joined by "|", as standard
// strings so that a failure lists them one by one.
#include "support/SessionRows.h"

#include <string>
#include <vector>

namespace faunora::test {

using LocalRows = std::vector<std::string>;

inline LocalRows localRows(SqlSession& db, const QString& sql, const std::optional<QString>& nullText = std::nullopt)
{
    LocalRows rows;
    for (const QString& row : joinedRows(db, sql, {}, nullText))
        rows.push_back(row.toStdString());
    return rows;
}

} // namespace faunora::test
