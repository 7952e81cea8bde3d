#pragma once
// What staff read when a local file of the program folder (platform/LocalDb.h) fails: the step and
// the file, then the cause in Portuguese ("Não foi possível gravar no arquivo local AGENDA_TOSA.db:
// o arquivo AGENDA_TOSA.db pertence a outra conta."). SQLite's own words go to the run log.
#include "platform/DbError.h"

#include <QString>

class QSqlError;

namespace faunora {

enum class LocalFileStep { Open, Read, Write };

// The failure of `step` on the local file `path` that SQLite refused with `error`: a DbError marked
// as a local file's, its text the heading staff read. Where SQLite's words tell no cause (a statement
// the file refused for its content), they follow the heading.
DbError localFileFailure(LocalFileStep step, const QString& path, const QSqlError& error);

// SQLite's refusal in staff's words ("sem espaço em disco", "o arquivo … é somente leitura", "o
// arquivo … está danificado", a journal another account left beside it); empty when its words say no
// more than that it refused.
QString sqliteCause(const QString& path, const QSqlError& error);

} // namespace faunora
