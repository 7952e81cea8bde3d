#pragma once
// The rows of a table that a unique key (or primary key) about to be made would refuse: those that
// share the key's values, rows with a NULL in the key being free to repeat as the server takes them.
#include "core/schema/TableShape.h"

namespace faunora {

class SqlSession;

struct RowsRefusingKey {
    int values = 0;       // how many values repeat
    QString description;  // the first of them with the keys of their rows: "cpf '111' (idcliente 3, 7)"
};

// `primary` names the rows (null: the rows are counted instead).
RowsRefusingKey rowsRefusingKey(SqlSession& db, const QString& table, const KeyShape& key, const KeyShape* primary);

} // namespace faunora
