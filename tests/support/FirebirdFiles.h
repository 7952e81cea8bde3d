#pragma once
// Firebird 3 files made by tests the way the demo set-up makes the partner store's file: the engine's
// own isql (firebird3.0-utils), embedded (no server), creates the file and runs the scripts and
// statements given, then commits. It shares the program's folder for the engine's lock files.
#include <QString>
#include <QStringList>

namespace faunora::test {

// Raises std::runtime_error with what isql said when the file cannot be made or a statement fails.
void makeFirebirdFile(const QString& path, const QStringList& scriptFiles, const QStringList& statements);

// A partner file: the partner ERP's tables (db/demo/partner/tables.sql) and the rows of `statements`.
void makePartnerFile(const QString& path, const QStringList& statements);

} // namespace faunora::test
